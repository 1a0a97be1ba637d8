#include "core/SaveFile.h"

#include <fstream>
#include <system_error>

#include "core/ImageRecord.h"

namespace kesr {

ReadResult readSaveFile(const std::filesystem::path& file, bool requireFormatByte)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {ReadError::CannotOpen, std::nullopt};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {ReadError::CannotOpen, std::nullopt};
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size != static_cast<std::streamoff>(SaveImage::kSize))
        return {ReadError::WrongSize, std::nullopt};
    in.seekg(0);
    SaveImage image;
    if (!in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(SaveImage::kSize)))
        return {ReadError::CannotOpen, std::nullopt};
    if (requireFormatByte && record<ImageRecord>(image).get(ImageRecord::kFormat) != ImageRecord::kSaveFormat)
        return {ReadError::WrongFormat, std::nullopt};
    return {ReadError::None, std::move(image)};
}

} // namespace kesr
