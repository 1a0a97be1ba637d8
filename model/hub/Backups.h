#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/CharTables.h"
#include "core/SafeWrite.h"
#include "hub/SlotList.h"
#include "hub/Hub.h"

namespace kesr {

// One backup of a save as the backups window and `kesr-cli backups` show it:
// when it was made, and the name, star date and money read from the copy itself.
struct BackupRow {
    BackupFile file;
    SlotSummary save; // empty when the copy is not one save long

    bool readable() const { return !save.empty(); }
};

// The backups of `save` (links followed), newest first.
std::vector<BackupRow> listBackups(
    const BackupKeeper& keeper, const std::filesystem::path& save, const CharTables& tables);

// The columns of a row in the language in use (Windows-1252); star date and money
// are empty for a copy that is no save.
struct BackupRowTexts {
    std::string made;
    std::string name;
    std::string starDate;
    std::string money;
};
BackupRowTexts backupRowTexts(const BackupRow& row, const LanguageTable& texts);

// Writes a backup back over `save` through the same atomic write as a save, after
// a backup of the file as it is now, so that a restore can itself be undone. The
// copy must be one save long; a read-only save is refused as a save would be.
std::optional<Message> restoreBackup(
    BackupKeeper& keeper, const std::filesystem::path& save, const std::filesystem::path& backup);

// The hub's restore over its open file: the backup goes back over the file and the
// file is read again into the image (the edits of the session are gone).
std::optional<Message> restoreOpenSave(EditorState& state, const std::filesystem::path& backup);

// A restore as the backups window does it: asks first (the backup's date and the
// file), and for the open save of the hub also whether the unsaved edits may go.
// True when the backup was written back; `error` gets the message of a failure.
bool restoreAsked(EditorState& state, const std::filesystem::path& save, bool isOpenSave, const BackupRow& row,
    Questions& questions, std::optional<Message>& error);

} // namespace kesr
