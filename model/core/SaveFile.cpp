#include "core/SaveFile.h"

#include <algorithm>

#include "core/FileRead.h"

namespace kesr {

ReadResult readSaveFile(const std::filesystem::path& file, bool requireFormatByte)
{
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
    SaveImage image;
    std::copy(read.bytes.begin(), read.bytes.end(), image.data());
    if (requireFormatByte && image.bytes()[SaveImage::kFormatOffset] != SaveImage::kSaveFormat)
        return {ReadError::WrongFormat, std::nullopt};
    return {ReadError::None, std::move(image)};
}

} // namespace kesr
