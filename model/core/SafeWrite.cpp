#include "core/SafeWrite.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesr {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// More links than this in a row is a loop.
constexpr int kMaxLinks = 40;
constexpr std::time_t kSecondsPerDay = 24 * 60 * 60;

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
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

std::string keyOf(const fs::path& final)
{
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(final, ec);
    return (ec ? final : canonical).string();
}

bool regularFile(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Within a second, copies count up; an older copy is never overwritten.
bool writeNewFile(const fs::path& file, ConstByteSpan bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

int digits(const std::string& text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::uint64_t contentHash(ConstByteSpan bytes)
{
    std::uint64_t h = kFnvOffset;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= kFnvPrime;
    }
    return h;
}

FileStamp FileStamp::ofBytes(const fs::path& file, ConstByteSpan bytes)
{
    FileStamp s;
    s.exists = true;
    s.size = bytes.size();
    s.hash = contentHash(bytes);
    std::error_code ec;
    s.modified = fs::last_write_time(file, ec);
    return s;
}

FileStamp FileStamp::ofFile(const fs::path& file)
{
    if (!regularFile(file))
        return {};
    const auto bytes = readAll(file);
    if (!bytes)
        return {};
    return ofBytes(file, *bytes);
}

fs::path finalTarget(const fs::path& path)
{
    fs::path p = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            break;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = (to.is_absolute() ? to : p.parent_path() / to).lexically_normal();
    }
    return p;
}

bool isWritable(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT;  // a new file: the folder decides
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(file.c_str(), W_OK) == 0;
}

fs::path BackupKeeper::defaultFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data)
        return fs::path(data) / "kesr" / "backups";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "kesr" / "backups";
}

fs::path BackupKeeper::folderFor(const fs::path& target) const
{
    std::error_code ec;
    fs::path parent = fs::absolute(finalTarget(target), ec).parent_path();
    const fs::path canonical = fs::weakly_canonical(parent, ec);
    if (!ec)
        parent = canonical;
    std::string name;
    for (char c : parent.filename().string())
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    if (name.empty() || name == "." || name == "..")
        name = "root";
    const std::string full = parent.string();
    std::uint32_t h = 2166136261u;
    for (unsigned char c : full) {
        h ^= c;
        h *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(h));
    return m_folder / (name + "-" + hex);
}

bool BackupKeeper::copyOf(const fs::path& file, std::uint64_t hash)
{
    const auto bytes = readAll(file);
    if (!bytes)
        return false;
    const fs::path folder = folderFor(file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string base = file.filename().string() + "." + timestamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path copy = folder / (n == 1 ? base + ".bak" : base + "-" + std::to_string(n) + ".bak");
        if (fs::exists(fs::symlink_status(copy, ec)))
            continue;
        if (!writeNewFile(copy, *bytes))
            return false;
        m_seen[keyOf(file)] = hash == 0 ? contentHash(*bytes) : hash;
        m_lastBackup = copy;
        return true;
    }
    return false;
}

bool BackupKeeper::backupIfNew(const fs::path& target)
{
    const fs::path final = finalTarget(target);
    if (!regularFile(final))
        return true;
    const FileStamp now = FileStamp::ofFile(final);
    if (!now.exists)
        return false;
    const auto seen = m_seen.find(keyOf(final));
    if (seen != m_seen.end() && seen->second == now.hash)
        return true;
    return copyOf(final, now.hash);
}

bool BackupKeeper::backupNow(const fs::path& target)
{
    const fs::path final = finalTarget(target);
    if (!regularFile(final))
        return true;
    return copyOf(final, 0);
}

void BackupKeeper::noteWritten(const fs::path& target, ConstByteSpan bytes)
{
    m_seen[keyOf(finalTarget(target))] = contentHash(bytes);
}

std::optional<BackupFile> parseBackupName(const fs::path& path, const std::string& name)
{
    const std::string file = path.filename().string();
    const std::string prefix = name + ".";
    const std::string suffix = ".bak";
    if (file.size() < prefix.size() + 15 + suffix.size() || file.compare(0, prefix.size(), prefix) != 0
        || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string stamp = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    std::tm tm{};
    tm.tm_year = digits(stamp, 0, 4) - 1900;
    tm.tm_mon = digits(stamp, 4, 2) - 1;
    tm.tm_mday = digits(stamp, 6, 2);
    tm.tm_hour = digits(stamp, 9, 2);
    tm.tm_min = digits(stamp, 11, 2);
    tm.tm_sec = digits(stamp, 13, 2);
    tm.tm_isdst = -1;
    if (stamp[8] != '-' || tm.tm_year < 0 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31
        || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 || tm.tm_sec > 60)
        return std::nullopt;
    BackupFile b;
    b.path = path;
    if (stamp.size() > 15) {
        if (stamp[15] != '-' || stamp.size() > 15 + 1 + 6)
            return std::nullopt;
        b.sequence = digits(stamp, 16, stamp.size() - 16);
        if (b.sequence < 2)
            return std::nullopt;
    }
    b.made = std::mktime(&tm);
    return b;
}

std::vector<BackupFile> BackupKeeper::backupsOf(const fs::path& target) const
{
    const fs::path final = finalTarget(target);
    const std::string name = final.filename().string();
    std::vector<BackupFile> found;
    for (const fs::path& folder : {folderFor(final), m_folder}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            if (auto b = parseBackupName(it->path(), name))
                found.push_back(std::move(*b));
        }
    }
    std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
        if (a.made != b.made)
            return a.made > b.made;
        if (a.sequence != b.sequence)
            return a.sequence > b.sequence;
        return a.path > b.path;
    });
    return found;
}

std::vector<BackupFile> backupsToDrop(const std::vector<BackupFile>& newestFirst, std::time_t now, const KeepRule& rule)
{
    std::vector<BackupFile> drop;
    const std::time_t recent = static_cast<std::time_t>(rule.days) * kSecondsPerDay;
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const BackupFile& b = newestFirst[i];
        // The newest copy is always kept, whatever the rule says.
        if (i == 0 || static_cast<int>(i) < rule.newest || now - b.made < recent)
            continue;
        drop.push_back(b);
    }
    return drop;
}

void BackupKeeper::prune(const fs::path& target, std::time_t now, const KeepRule& rule) const
{
    const fs::path own = folderFor(target);
    std::vector<BackupFile> mine;
    for (BackupFile& b : backupsOf(target))
        if (b.path.parent_path() == own)
            mine.push_back(std::move(b));
    for (const BackupFile& b : backupsToDrop(mine, now, rule)) {
        std::error_code ec;
        fs::remove(b.path, ec);
    }
}

WriteResult writeFile(const fs::path& target, ConstByteSpan bytes, const WriteOptions& options)
{
    const fs::path final = finalTarget(target);
    if (!isWritable(final))
        return WriteResult::ReadOnly;
    // Someone else wrote the file since we read it; a file that disappeared is simply recreated.
    auto changed = [&] {
        if (!options.expected)
            return false;
        const FileStamp now = FileStamp::ofFile(final);
        return now.exists && !now.sameContents(*options.expected);
    };
    if (changed())
        return WriteResult::Changed;
    if (options.backups && !options.backups->backupIfNew(final))
        return WriteResult::BackupFailed;

    const fs::path folder = final.has_parent_path() ? final.parent_path() : ".";
    std::string temp = (folder / ("." + final.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return WriteResult::Failed;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Keep the permissions of the file we replace.
    struct stat st {};
    if (ok && ::stat(final.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else if (ok)
        ::fchmod(fd, 0644);
    ok = (::close(fd) == 0) && ok;
    // The last look before the rename: the game may have saved while we wrote.
    if (ok && changed()) {
        ::unlink(temp.c_str());
        return WriteResult::Changed;
    }
    if (ok)
        ok = ::rename(temp.c_str(), final.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteResult::Failed;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (options.backups) {
        options.backups->noteWritten(final, bytes);
        if (options.prune)
            options.backups->prune(final, std::time(nullptr));
    }
    return WriteResult::Written;
}

bool writeFileAtomically(const fs::path& target, ConstByteSpan bytes, BackupKeeper* backups)
{
    WriteOptions options;
    options.backups = backups;
    return writeFile(target, bytes, options) == WriteResult::Written;
}

} // namespace kesr
