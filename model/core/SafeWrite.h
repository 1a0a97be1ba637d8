#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "core/Bytes.h"

namespace kesr {

// Copies a save into the backup folder before the first time a session
// overwrites it, so a player can always go back to what the game wrote.
class BackupKeeper {
public:
    // $XDG_DATA_HOME/kesr/backups, or ~/.local/share/kesr/backups.
    static std::filesystem::path defaultFolder();

    explicit BackupKeeper(std::filesystem::path folder = defaultFolder()) : m_folder(std::move(folder)) { }

    // Backs up `target` if it exists and was not backed up in this session yet.
    // Returns false only when a backup was due and could not be written.
    bool backupOnce(const std::filesystem::path& target);

    const std::filesystem::path& folder() const { return m_folder; }
    // The backup written last, empty if none.
    const std::filesystem::path& lastBackup() const { return m_lastBackup; }

private:
    std::filesystem::path m_folder;
    std::set<std::string> m_done;
    std::filesystem::path m_lastBackup;
};

// Writes `bytes` to a temporary file beside `target`, flushes and syncs it, and
// renames it over `target`: an interrupted or failed write leaves the old file
// whole. With a keeper, an existing target is backed up first (a failed backup
// fails the write, so nothing is overwritten without its copy).
bool writeFileAtomically(const std::filesystem::path& target, ConstByteSpan bytes, BackupKeeper* backups = nullptr);

} // namespace kesr
