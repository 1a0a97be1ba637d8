#include "core/SaveFile.h"

#include <algorithm>

#include "core/FileRead.h"

namespace kesr {

namespace {

ReadResult checkedFormat(SaveImage image, bool requireFormatByte)
{
    if (requireFormatByte && image.bytes()[SaveImage::kFormatOffset] != SaveImage::kSaveFormat)
        return {ReadError::WrongFormat, std::nullopt};
    return {ReadError::None, std::move(image)};
}

} // namespace

ReadResult readSaveFile(const std::filesystem::path& file, bool requireFormatByte)
{
    // A save of the right size is read straight into its image; anything else is read
    // again below to tell why it is refused.
    SaveImage image;
    const FilePart whole{0, image.bytes()};
    if (readRegularFileParts(file, SaveImage::kSize, {&whole, 1}))
        return checkedFormat(std::move(image), requireFormatByte);
    const FileRead read = readRegularFile(file, SaveImage::kSize);
    switch (read.error) {
    case FileReadError::None:
        break;
    case FileReadError::CannotRead:
        return {ReadError::CannotRead, std::nullopt};
    case FileReadError::Missing:
    case FileReadError::NotAFile:
        return {ReadError::CannotOpen, std::nullopt};
    case FileReadError::TooLarge:
        return {ReadError::WrongSize, std::nullopt};
    }
    if (read.bytes.size() != SaveImage::kSize)
        return {ReadError::WrongSize, std::nullopt};
    std::copy(read.bytes.begin(), read.bytes.end(), image.data());
    return checkedFormat(std::move(image), requireFormatByte);
}

} // namespace kesr
