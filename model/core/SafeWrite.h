#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Bytes.h"

namespace kesr {

// What a file held when the editor read or wrote it: enough to notice that
// someone else (the game, autosaving into the slot) has written it since.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};
    std::uint64_t hash = 0; // of the file's bytes

    // The stamp of bytes that are (or are about to be) the file's contents.
    static FileStamp ofBytes(const std::filesystem::path& file, ConstByteSpan bytes);
    // The stamp of the file as it is now; a missing or unreadable file has exists == false.
    static FileStamp ofFile(const std::filesystem::path& file);

    // Whether two stamps name the same contents (the time alone is no change).
    bool sameContents(const FileStamp& other) const
    {
        return exists == other.exists && (!exists || (size == other.size && hash == other.hash));
    }
};

std::uint64_t contentHash(ConstByteSpan bytes);

// The file a path finally names: symbolic links followed one by one, also to a
// target that does not exist yet (a link into a synced folder whose file was
// deleted is written through, not replaced by a regular file).
std::filesystem::path finalTarget(const std::filesystem::path& path);

// Whether an existing file may be written. A file without any write bit is
// refused even for root, who could write it anyway: players set it to protect a save.
bool isWritable(const std::filesystem::path& file);

// One backup of a file: its path and when it was made (from its name).
struct BackupFile {
    std::filesystem::path path;
    std::time_t made = 0; // local time the copy was made
    int sequence = 1;     // copies made within the same second count up

    bool operator==(const BackupFile&) const = default;
};

// How many backups of a save are kept: the newest `newest`, and the newest one of
// each of the last `days` days (counted back from now in spans of 24 hours). So
// however often a script saves, a save has at most newest + days backups.
// Others go after a successful save.
struct KeepRule {
    int newest = 20;
    int days = 7;
};

// Copies a save into the backup folder before it is overwritten, so a player can
// always go back to what the game (or an earlier session) wrote. A file is backed
// up the first time a session overwrites it, and again whenever its contents are
// no longer what this session last saw there (the game wrote it in between).
//
// Backups of a file live in a subfolder named after the file's folder
// ("kessarine-1a2b3c4d": the folder's name and a hash of its full path, so that
// save1.gam of two games never mix) and are named <file>.<YYYYmmdd-HHMMSS>[-n].bak.
class BackupKeeper {
public:
    // $XDG_DATA_HOME/kesr/backups, or ~/.local/share/kesr/backups. Only absolute
    // folders count (a relative one could be the game's folder): without either, the
    // home folder of the user's account; empty when there is none, and then every
    // backup, and with it every write that needs one, fails.
    static std::filesystem::path defaultFolder();

    explicit BackupKeeper(std::filesystem::path folder = defaultFolder())
        : m_folder(std::move(folder))
    {
    }

    // Backs up `target` (through links) if it exists and this keeper holds no
    // backup of its current contents yet; no second copy is made when one of the
    // target's backups already holds these bytes. False only when a backup was due
    // and could not be written.
    bool backupIfNew(const std::filesystem::path& target);
    // Backs up `target` whatever this session knows of it (a restore, which must
    // itself be undoable). True when there was nothing to back up.
    bool backupNow(const std::filesystem::path& target);
    // After a successful write: these bytes are what this session last saw in `target`.
    void noteWritten(const std::filesystem::path& target, ConstByteSpan bytes);

    // The backups of `target` (through links), newest first. Copies made by older
    // versions straight into the backup folder are listed too, by file name.
    std::vector<BackupFile> backupsOf(const std::filesystem::path& target) const;
    // Deletes the backups of `target` the rule does not keep; the newest always stays.
    // Copies of unknown origin (straight in the backup folder) are left alone.
    void prune(const std::filesystem::path& target, std::time_t now, const KeepRule& rule = {}) const;

    const std::filesystem::path& folder() const { return m_folder; }
    // The folder that holds the backups of `target`.
    std::filesystem::path folderFor(const std::filesystem::path& target) const;
    // The backup written last, empty if none.
    const std::filesystem::path& lastBackup() const { return m_lastBackup; }

private:
    bool copyOf(const std::filesystem::path& file, std::uint64_t hash);

    std::filesystem::path m_folder;
    std::map<std::string, std::uint64_t> m_seen; // final target -> hash of the contents last backed up or written
    std::filesystem::path m_lastBackup;
};

// Parses "<name>.YYYYmmdd-HHMMSS[-n].bak" for a file called `name`.
std::optional<BackupFile> parseBackupName(const std::filesystem::path& path, const std::string& name);
// The backups the rule drops from a list that is newest first.
std::vector<BackupFile> backupsToDrop(
    const std::vector<BackupFile>& newestFirst, std::time_t now, const KeepRule& rule);

enum class WriteResult {
    Written,
    Failed,       // the temporary file or the rename failed; the old file is whole
    ReadOnly,     // the file has no write permission
    NotAFile,     // the target exists and is no regular file (a folder, device, FIFO ...)
    WrongKind,    // the target exists and is not `existingSize` bytes long: no file of the kind written
    BackupFailed, // the backup was due and could not be made; nothing was written
    Changed,      // the file is no longer what `expected` says; nothing was written
};

struct WriteOptions {
    BackupKeeper* backups = nullptr;
    // When set, the file must still match it just before the rename (and before
    // the backup), or nothing is written.
    const FileStamp* expected = nullptr;
    // Prune the target's old backups after a successful write.
    bool prune = false;
    // When set, an existing target of another size is not overwritten: writing a
    // save over a file that is not one would destroy something else.
    std::optional<std::uintmax_t> existingSize;
};

// Writes `bytes` to a temporary file beside the final target of `target` (links
// are written through and stay links), flushes and syncs it, and renames it over
// that target: an interrupted or failed write leaves the old file whole. With a
// keeper, an existing target is backed up first (a failed backup fails the write,
// so nothing is overwritten without its copy).
//
// Writers of one folder are serialised between processes by an advisory lock on
// the folder, held from the check against `expected` to the rename: of two
// programs that read the same file, the second to write finds it changed. While
// holding it, temporary files of the target's name that a killed writer left
// behind are removed. A new file gets the permissions the umask allows.
WriteResult writeFile(const std::filesystem::path& target, ConstByteSpan bytes, const WriteOptions& options);
bool writeFileAtomically(const std::filesystem::path& target, ConstByteSpan bytes, BackupKeeper* backups = nullptr);

} // namespace kesr
