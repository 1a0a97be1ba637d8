/*
 * Makes paths that are not regular files, each kind in a fresh temporary folder of its own, and
 * runs a check on each. Each table entry makes one kind and returns nullopt when this system or
 * user cannot make it. forEachSpecialFile skips those, so the set that runs depends on where the
 * tests run. Each check runs under a trace naming the kind and must return within one second.
 */
#include "NonRegularFiles.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace kesr::test {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> makeSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room in sun_path for a terminating zero; copy below writes at most one
    // byte less than the array, and the zero-initialised address supplies that last byte.
    if (fd < 0 || path.string().size() >= sizeof address.sun_path)
        return std::nullopt;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what creates the socket file at `path`, so success means the file now exists.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // the socket file stays
    return ok ? std::optional(path) : std::nullopt;
}

} // namespace

const std::vector<SpecialFile>& specialFiles()
{
    // Built once on the first call and shared by all later callers.
    static const std::vector<SpecialFile> all = {
        {"a folder",
            [](const TempDir& d) {
                fs::create_directories(d / "folder");
                return d / "folder";
            }},
        {"a FIFO",
            [](const TempDir& d) -> std::optional<fs::path> {
                // mkfifo fails when the system does not allow FIFOs here; the entry then yields
                // nullopt and is skipped.
                return ::mkfifo((d / "fifo").c_str(), 0644) == 0 ? std::optional(d / "fifo") : std::nullopt;
            }},
        {"/dev/zero", [](const TempDir&) { return fs::path("/dev/zero"); }},
        {"a device node",
            [](const TempDir& d) -> std::optional<fs::path> {
                // Needs root; the same device as /dev/null, in a folder of our own.
                return ::mknod((d / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? std::optional(d / "null")
                                                                                         : std::nullopt;
            }},
        {"a socket", [](const TempDir& d) { return makeSocket(d / "sock"); }},
        {"a loop of links",
            [](const TempDir& d) {
                // The two links name each other by relative path, so resolving either never
                // reaches a target. The returned path is the link itself.
                fs::create_symlink("loop-b", d / "loop-a");
                fs::create_symlink("loop-a", d / "loop-b");
                return d / "loop-a";
            }},
    };
    return all;
}

void forEachSpecialFile(const std::function<void(const fs::path&)>& check)
{
    for (const SpecialFile& s : specialFiles()) {
        SCOPED_TRACE(s.what);
        // Each kind gets a new folder, which is removed with whatever was made there when the
        // iteration ends.
        TempDir dir;
        const std::optional<fs::path> path = s.make(dir);
        if (!path)
            continue;
        // Only the check is timed, not the making of the file.
        const auto start = std::chrono::steady_clock::now();
        check(*path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

} // namespace kesr::test
