#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kesr {

enum class FileReadError {
    None,
    Missing,    // no such file
    NotAFile,   // a folder, FIFO, socket, device or a loop of links: never opened for reading
    TooLarge,   // more bytes than the format can hold
    CannotRead, // no permission, or the read failed
};

struct FileRead {
    FileReadError error = FileReadError::None;
    std::vector<std::uint8_t> bytes;

    bool ok() const { return error == FileReadError::None; }
};

// Reads a regular file (links followed) of at most `limit` bytes. Anything else is
// refused without blocking: a FIFO is opened non-blocking and never read, so that
// no file a user names can hang the program or fill its memory.
FileRead readRegularFile(const std::filesystem::path& file, std::size_t limit);

// The same as text.
FileReadError readRegularText(const std::filesystem::path& file, std::size_t limit, std::string& text);

// Bytes of a file to read at an offset: as many as the span holds.
struct FilePart {
    std::size_t offset;
    std::span<std::uint8_t> bytes;
};

// Reads only `parts` of a regular file (links followed) that is exactly `size` bytes
// long, as a list shows a few fields of many files; false, with the parts unread or
// partly read, for anything else (a part past the end included).
bool readRegularFileParts(const std::filesystem::path& file, std::size_t size, std::span<const FilePart> parts);

// Whether `file` (links followed) is a regular file; its size in `size`.
bool regularFileSize(const std::filesystem::path& file, std::uintmax_t& size);

} // namespace kesr
