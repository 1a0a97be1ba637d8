/*
 * Replaces a file by writing a temporary file beside it and renaming that over the target, with
 * the folder locked for the whole write. writeFile checks the target's kind, size and write
 * permission, and compares it with a stamp taken when it was read. It then has BackupKeeper copy
 * the old contents, writes and syncs the temporary, checks for changes once more, renames and
 * syncs the folder. BackupKeeper keeps timestamped copies in one subfolder per target folder and
 * remembers, per file, the hash it last copied or wrote, so unchanged contents are not copied
 * again. It also prunes old copies by a KeepRule.
 */
#include "core/SafeWrite.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileRead.h"

namespace kesr {

namespace fs = std::filesystem;

namespace {

// The 64-bit FNV-1a offset basis and prime.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// More links than this in a row is a loop.
constexpr int kMaxLinks = 40;
constexpr std::time_t kSecondsPerDay = 24 * 60 * 60;
// Files the editor copies into its backups or compares: saves and exchange files
// are far smaller; --force may overwrite something larger, but it is not copied whole.
constexpr std::size_t kMaxBackupBytes = 16u << 20;
// How long a write waits for another writer of the same folder.
constexpr auto kLockWait = std::chrono::seconds(20);
// A temporary file this old belongs to no running write.
constexpr auto kStaleTemporary = std::chrono::minutes(1);
// Number of random characters at the end of a temporary file's name.
constexpr std::size_t kTemporarySuffix = 6;

bool writeAll(int fd, ConstByteSpan bytes)
{
    // Loops over short writes. An interrupted call is retried; any other error gives false.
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
    // The stamp has 15 characters in local time: eight digits, '-' and six digits, in the form
    // parseBackupName reads back.
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& file)
{
    // No value when readRegularFile, limited to kMaxBackupBytes, reports a failure.
    FileRead read = readRegularFile(file, kMaxBackupBytes);
    if (!read.ok())
        return std::nullopt;
    return std::move(read.bytes);
}

bool absolute(const char* folder) { return folder && folder[0] == '/'; }

// An exclusive lock on a folder for as long as it lives: writers of one file
// (the editor, the tool, the tool run twice by a script) take turns.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
    {
        // If the folder cannot be opened, the lock is not held and writeFile then fails.
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            // Non-blocking tries repeat every 5 ms until kLockWait has passed. The lock ends when
            // the destructor closes the descriptor.
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_held = true;
                return;
            }
            // A file system without locks: the write goes ahead as it did before locks.
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
                m_held = true;
                return;
            }
            // EWOULDBLOCK means another writer holds the lock, and EINTR an interrupted call; both
            // retry. Any other error, or passing the deadline, gives up without the lock.
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > until)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// ".<name>.XXXXXX", as createTemporary names them.
bool isTemporaryOf(const std::string& file, const std::string& name)
{
    // For the name "save.sav", a match is ".save.sav." followed by six letters or digits, 16
    // characters in all.
    return file.size() == 1 + name.size() + 1 + kTemporarySuffix && file[0] == '.'
        && file.compare(1, name.size(), name) == 0 && file[1 + name.size()] == '.'
        && std::all_of(file.end() - static_cast<std::ptrdiff_t>(kTemporarySuffix), file.end(),
            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Temporary files of `name` left in `folder` by a writer that was killed.
void removeStaleTemporaries(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        // is_regular_file follows links, so links are excluded separately: a link named like a
        // temporary file is not removed.
        if (!isTemporaryOf(it->path().filename().string(), name) || !it->is_regular_file(fileError)
            || fs::is_symlink(it->symlink_status(fileError)))
            continue;
        const auto written = fs::last_write_time(it->path(), fileError);
        // A younger temporary file may belong to a write still running on a file system without
        // locks.
        if (!fileError && now - written > kStaleTemporary)
            fs::remove(it->path(), fileError);
    }
}

// A new file beside `final`, created with the permissions the umask allows.
int createTemporary(const fs::path& folder, const std::string& name, std::string& path)
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::mt19937 random(device());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (std::size_t i = 0; i < kTemporarySuffix; ++i)
            suffix += kAlphabet[pick(random)];
        path = (folder / ("." + name + "." + suffix)).string();
        // O_EXCL and O_NOFOLLOW never open an existing file or link. Only a name clash leads to a
        // new name, up to 100 times; any other error returns -1 at once.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string keyOf(const fs::path& final)
{
    std::error_code ec;
    // Different spellings of one file share an entry in m_seen. On error the path is used as
    // given.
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
    // O_EXCL fails on an existing name rather than overwrite it, and 0600 leaves the copy to the
    // owner. A failed write or sync removes the partial file.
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
    // Gives -1 for a range past the end of the text or for a non-digit; for example,
    // digits("12a4", 0, 4) is -1.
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
    // FNV-1a over eight bytes at a time (in the machine's byte order), then the bytes
    // left over: the hash is only ever compared within one run, and opening a save
    // hashes all of it.
    std::uint64_t h = kFnvOffset;
    // For example, 13 bytes are hashed as one eight-byte word and then five single bytes; empty
    // input gives the offset basis.
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        h ^= word;
        h *= kFnvPrime;
    }
    for (; i < bytes.size(); ++i) {
        h ^= bytes[i];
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
    // An error leaves modified at file_time_type's minimum, while size and hash still describe the
    // bytes.
    s.modified = fs::last_write_time(file, ec);
    return s;
}

FileStamp FileStamp::ofFile(const fs::path& file)
{
    // A missing, non-regular or unreadable file gives a default stamp.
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
    // Follows at most kMaxLinks links, resolving a relative target against the link's folder. It
    // stops at the first non-link or unreadable link, so writes reach the file a link points at
    // and the link itself stays in place.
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
    struct stat st { };
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT; // a new file: the folder decides
    // The mode bits are checked first because access() reports write access for root whatever the
    // mode. This way a file with no write bits stays read-only for every user.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(file.c_str(), W_OK) == 0;
}

fs::path BackupKeeper::defaultFolder()
{
    // XDG_DATA_HOME comes first, then HOME, then the account's passwd entry. The result is an
    // empty path when none of them is absolute.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (absolute(data))
        return fs::path(data) / "kesr" / "backups";
    const char* home = std::getenv("HOME");
    if (!absolute(home)) {
        const passwd* account = ::getpwuid(::getuid());
        home = account ? account->pw_dir : nullptr;
    }
    if (!absolute(home))
        return {};
    return fs::path(home) / ".local" / "share" / "kesr" / "backups";
}

fs::path BackupKeeper::folderFor(const fs::path& target) const
{
    std::error_code ec;
    // finalTarget runs first, so copies of a link's target go with the folder of the file it
    // points at.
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
    // A 32-bit FNV-1a hash over the full path keeps folders of the same name apart: "/a/saves" and
    // "/b/saves" both start with "saves-" but differ in the eight hex digits.
    std::uint32_t h = 2166136261u;
    for (const char ch : full) {
        const auto c = static_cast<unsigned char>(ch);
        h ^= c;
        h *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(h));
    return m_folder / (name + "-" + hex);
}

bool BackupKeeper::copyOf(const fs::path& file, std::uint64_t hash)
{
    // A relative or empty backup folder takes no copies.
    if (!m_folder.is_absolute())
        return false;
    const auto bytes = readAll(file);
    if (!bytes)
        return false;
    // A hash of 0 asks for the hash to be computed here, as backupNow does.
    if (hash == 0)
        hash = contentHash(*bytes);
    const fs::path folder = folderFor(file);
    // One copy of the same bytes is enough.
    for (const BackupFile& b : backupsOf(file)) {
        if (b.path.parent_path() != folder)
            continue;
        std::uintmax_t size = 0;
        if (!regularFileSize(b.path, size) || size != bytes->size())
            continue;
        const auto held = readAll(b.path);
        // The full comparison after size and hash keeps a hash collision from passing as a copy.
        if (held && contentHash(*held) == hash && *held == *bytes) {
            m_seen[keyOf(file)] = hash;
            m_lastBackup = b.path;
            return true;
        }
    }
    std::error_code ec;
    // An error here is left to writeNewFile, which then fails.
    fs::create_directories(folder, ec);
    const std::string base = file.filename().string() + "." + timestamp();
    const auto copyName
        = [&](int n) { return folder / (n == 1 ? base + ".bak" : base + "-" + std::to_string(n) + ".bak"); };
    // Copies of one second are numbered on after the highest one there: a number that
    // pruning freed is not taken again, or a newer copy would sort as the older one.
    int first = 1;
    // For example, if base.bak and base-3.bak exist and -2 was pruned, the scan gives first = 4.
    for (int n = 999; n >= 1; --n)
        if (fs::exists(fs::symlink_status(copyName(n), ec))) {
            first = n + 1;
            break;
        }
    // When copy 999 exists, first is 1000, no name is tried and the copy fails.
    for (int n = first; n < 1000; ++n) {
        const fs::path copy = copyName(n);
        if (fs::exists(fs::symlink_status(copy, ec)))
            continue;
        if (!writeNewFile(copy, *bytes))
            return false;
        m_seen[keyOf(file)] = hash;
        m_lastBackup = copy;
        return true;
    }
    return false;
}

bool BackupKeeper::backupIfNew(const fs::path& target)
{
    const fs::path final = finalTarget(target);
    // A target that is not a regular file has nothing to copy and counts as done.
    if (!regularFile(final))
        return true;
    const FileStamp now = FileStamp::ofFile(final);
    if (!now.exists)
        return false;
    const auto seen = m_seen.find(keyOf(final));
    // Contents matching the hash last copied or written for this file are not copied again, so
    // repeated writes of an unchanged file make no new copies.
    if (seen != m_seen.end() && seen->second == now.hash)
        return true;
    return copyOf(final, now.hash);
}

bool BackupKeeper::backupNow(const fs::path& target)
{
    const fs::path final = finalTarget(target);
    if (!regularFile(final))
        return true;
    // The remembered hash is ignored here, but copyOf still reuses an identical copy that already
    // exists.
    return copyOf(final, 0);
}

void BackupKeeper::noteWritten(const fs::path& target, ConstByteSpan bytes)
{
    // After a write the file holds the editor's own bytes, so a later backupIfNew copies it only
    // once someone else has changed it.
    m_seen[keyOf(finalTarget(target))] = contentHash(bytes);
}

std::optional<BackupFile> parseBackupName(const fs::path& path, const std::string& name)
{
    const std::string file = path.filename().string();
    const std::string prefix = name + ".";
    const std::string suffix = ".bak";
    // A backup name is the file name, '.', a 15-character stamp, an optional '-' with a sequence
    // of two to six digits, and ".bak". For example, "save.sav.<stamp>-3.bak" has sequence 3.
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
    // The size check keeps stamp[8] in range, and a -1 from digits fails every range check here.
    if (stamp[8] != '-' || tm.tm_year < 0 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31
        || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 || tm.tm_sec > 60)
        return std::nullopt;
    BackupFile b;
    b.path = path;
    if (stamp.size() > 15) {
        if (stamp[15] != '-' || stamp.size() > 15 + 1 + 6)
            return std::nullopt;
        b.sequence = digits(stamp, 16, stamp.size() - 16);
        // The first copy of a second carries no number, so "-1" or "-0" is rejected.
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
    // The search covers both the target's own subfolder and the top backup folder.
    for (const fs::path& folder : {folderFor(final), m_folder}) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec))
                continue;
            if (auto b = parseBackupName(it->path(), name))
                found.push_back(std::move(*b));
        }
    }
    // Copies are sorted newest first: by time, then by sequence within one second, then by path.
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
    std::time_t lastDay = -1; // the day (counted back from now) whose newest copy was kept last
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        const BackupFile& b = newestFirst[i];
        // Ages count whole days back from now, and a copy dated in the future counts as day 0.
        const std::time_t day = now >= b.made ? (now - b.made) / kSecondsPerDay : 0;
        // The newest copy is always kept, whatever the rule says.
        const bool newestOfItsDay = day != lastDay && day < rule.days;
        if (newestOfItsDay)
            lastDay = day;
        // The list must be newest first so that each day's first copy is its newest. Example with
        // newest 2, days 3, and ages of 1, 2, 5, 30, 50 and 80 hours: the first two are kept by
        // position, and the 5 h copy is dropped because day 0 already has its copy. The 30 h and
        // 50 h copies are kept for days 1 and 2, and the 80 h copy, on day 3, is dropped.
        if (i == 0 || static_cast<int>(i) < rule.newest || newestOfItsDay)
            continue;
        drop.push_back(b);
    }
    return drop;
}

void BackupKeeper::prune(const fs::path& target, std::time_t now, const KeepRule& rule) const
{
    // Only copies in the target's own subfolder are pruned, and those in the top folder are left
    // alone. A failed removal is ignored.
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
    const fs::path folder = final.has_parent_path() ? final.parent_path() : ".";
    // The lock lasts until return, covering the checks, the backup and the rename.
    const FolderLock lock(folder);
    if (!lock.held())
        return WriteResult::Failed;
    struct stat existing { };
    const bool exists = ::stat(final.c_str(), &existing) == 0;
    // ELOOP means stat met a chain of links that finalTarget left unresolved.
    if ((exists && !S_ISREG(existing.st_mode)) || (!exists && errno == ELOOP))
        return WriteResult::NotAFile;
    // A caller that expects a file of a known size refuses to replace one of another size; a
    // missing file passes this check.
    if (exists && options.existingSize && static_cast<std::uintmax_t>(existing.st_size) != *options.existingSize)
        return WriteResult::WrongKind;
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
    // The backup is taken before the temporary file exists, and if it fails the target is left
    // untouched.
    if (options.backups && !options.backups->backupIfNew(final))
        return WriteResult::BackupFailed;

    const std::string name = final.filename().string();
    removeStaleTemporaries(folder, name);
    std::string temp;
    const int fd = createTemporary(folder, name, temp);
    if (fd < 0)
        return WriteResult::Failed;
    // Syncing before the rename keeps the new name from pointing at data not yet on disk.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Keep the permissions of the file we replace.
    struct stat st { };
    // Only a file being replaced has a mode to keep, and the setuid, setgid and sticky bits are
    // kept with it. A new file keeps the mode the umask gives.
    if (ok && ::stat(final.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    ok = (::close(fd) == 0) && ok;
    // The last look before the rename: the game may have saved while we wrote.
    if (ok && changed()) {
        ::unlink(temp.c_str());
        return WriteResult::Changed;
    }
    // The temporary file lies in the target's folder, so rename replaces the target in one step:
    // readers see either the old contents or the new ones, never part of either.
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
    // The written bytes are noted after the rename, so a later backupIfNew skips them. Pruning
    // runs only after a successful write.
    if (options.backups) {
        options.backups->noteWritten(final, bytes);
        if (options.prune)
            options.backups->prune(final, std::time(nullptr));
    }
    return WriteResult::Written;
}

bool writeFileAtomically(const fs::path& target, ConstByteSpan bytes, BackupKeeper* backups)
{
    // Nothing is compared and nothing is pruned here: there is no expected stamp and no size
    // check, and only Written counts as success.
    WriteOptions options;
    options.backups = backups;
    return writeFile(target, bytes, options) == WriteResult::Written;
}

} // namespace kesr
