#pragma once

#include <filesystem>
#include <optional>

#include "core/SaveImage.h"

namespace kesr {

enum class ReadError {
    None,
    CannotOpen, // missing, or no regular file (a folder, FIFO, device ...)
    CannotRead, // there, but no permission, or the read failed
    WrongSize,
    WrongFormat,
};

struct ReadResult {
    ReadError error = ReadError::None;
    std::optional<SaveImage> image;
};

// Reads a save only after checking that it is exactly 208000 bytes; with
// `requireFormatByte` the first byte must also be 224.
ReadResult readSaveFile(const std::filesystem::path& file, bool requireFormatByte);

} // namespace kesr
