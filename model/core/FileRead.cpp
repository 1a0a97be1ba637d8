/*
 * Reads regular files into memory with a size cap, and turns open and stat failures into
 * FileReadError values. readInto does the work for both the byte-vector caller and the string
 * caller. It opens the file without blocking, uses fstat to check that the descriptor is a regular
 * file within the limit, then reads until end of file into a buffer that may hold one byte past
 * the limit. readRegularFileParts opens the file the same way, checks its exact size, then fills
 * caller spans with pread at fixed offsets. regularFileSize only runs stat on the path.
 */
#include "core/FileRead.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesr {

namespace {

// Maps the errno of a failed open to an error kind; any code not listed here, such as EACCES,
// becomes CannotRead.
FileReadError openError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileReadError::Missing;
    case ELOOP:
    case ENXIO: // a socket, or a FIFO nobody writes to
    case EISDIR:
    case ENODEV:
        return FileReadError::NotAFile;
    default:
        return FileReadError::CannotRead;
    }
}

// Buffer needs clear, resize, size and data. On any error, out is left empty, so a caller never
// sees part of a file.
template <class Buffer>
FileReadError readInto(const std::filesystem::path& file, std::size_t limit, Buffer& out)
{
    out.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return openError(errno);
    struct stat st { };
    FileReadError result = FileReadError::None;
    // Checks the open descriptor rather than the path, so the type and size tested belong to the
    // file that is actually read.
    if (::fstat(fd, &st) != 0)
        result = FileReadError::CannotRead;
    else if (!S_ISREG(st.st_mode))
        result = FileReadError::NotAFile;
    else if (static_cast<std::uintmax_t>(st.st_size) > limit)
        result = FileReadError::TooLarge;
    if (result != FileReadError::None) {
        ::close(fd);
        return result;
    }
    // The file may grow while it is read: one byte past the limit is enough to tell.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        // When the buffer is full, either one byte past the limit is already held, or the buffer
        // doubles, capped at limit + 1. Example: stat size 10 and limit 100 give 11 bytes, then
        // 22, 44, 88 and 101, and then the loop stops.
        if (done == out.size()) {
            if (out.size() > limit)
                break;
            out.resize(std::min(limit + 1, out.size() * 2));
        }
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        // A read interrupted by a signal is retried without counting anything.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = FileReadError::CannotRead;
            break;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // More than limit bytes means the file grew past the cap while it was being read.
    if (result == FileReadError::None && done > limit)
        result = FileReadError::TooLarge;
    // Shrinks the buffer to the bytes read, dropping the spare byte, or to nothing on error.
    out.resize(result == FileReadError::None ? done : 0);
    return result;
}

} // namespace

FileRead readRegularFile(const std::filesystem::path& file, std::size_t limit)
{
    FileRead r;
    r.error = readInto(file, limit, r.bytes);
    return r;
}

FileReadError readRegularText(const std::filesystem::path& file, std::size_t limit, std::string& text)
{
    return readInto(file, limit, text);
}

bool readRegularFileParts(const std::filesystem::path& file, std::size_t size, std::span<const FilePart> parts)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st { };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) == size;
    for (std::size_t n = 0; ok && n < parts.size(); ++n) {
        const FilePart& part = parts[n];
        // Checks offset <= size first and then compares against size - offset, so offset + length
        // is never computed and cannot overflow.
        ok = part.offset <= size && part.bytes.size() <= size - part.offset;
        std::size_t done = 0;
        while (ok && done < part.bytes.size()) {
            const ssize_t got = ::pread(
                fd, part.bytes.data() + done, part.bytes.size() - done, static_cast<off_t>(part.offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            // A zero return, which is end of file before the part is filled, counts as failure
            // just as an error does.
            ok = got > 0;
            if (ok)
                done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    return ok;
}

bool regularFileSize(const std::filesystem::path& file, std::uintmax_t& size)
{
    struct stat st { };
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

} // namespace kesr
