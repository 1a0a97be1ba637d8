#include "core/SafeWrite.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesr {

namespace {

bool writeAll(int fd, ConstByteSpan bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string timestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

std::filesystem::path BackupKeeper::defaultFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data)
        return std::filesystem::path(data) / "kesr" / "backups";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "kesr" / "backups";
}

bool BackupKeeper::backupOnce(const std::filesystem::path& target)
{
    std::error_code ec;
    const auto key = std::filesystem::weakly_canonical(target, ec).string();
    if (m_done.count(key) || !std::filesystem::is_regular_file(target, ec))
        return true;
    std::filesystem::create_directories(m_folder, ec);
    const std::string base = target.filename().string() + "." + timestamp();
    // Never overwrite an older backup: number the copies made within the same second.
    std::filesystem::path copy = m_folder / (base + ".bak");
    for (int n = 2; std::filesystem::exists(copy, ec); ++n)
        copy = m_folder / (base + "-" + std::to_string(n) + ".bak");
    if (!std::filesystem::copy_file(target, copy, std::filesystem::copy_options::none, ec))
        return false;
    m_done.insert(key);
    m_lastBackup = copy;
    return true;
}

bool writeFileAtomically(const std::filesystem::path& target, ConstByteSpan bytes, BackupKeeper* backups)
{
    if (backups && !backups->backupOnce(target))
        return false;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Keep the permissions of the file we replace.
    struct stat st {};
    if (ok && ::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else if (ok)
        ::fchmod(fd, 0644);
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace kesr
