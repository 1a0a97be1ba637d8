/*
 * Turns the backup copies kept for a save into rows with readable texts, and writes a chosen copy
 * back over the save. listBackups reads each copy's slot summary and backupRowTexts formats it.
 * restoreAsked asks the user first, then calls restoreBackup, or restoreOpenSave, which also
 * reloads the editor's image.
 */
#include "hub/Backups.h"

#include <ctime>

#include "core/Cp1252.h"
#include "core/Format.h"
#include "core/SaveFile.h"
#include "hub/FileTexts.h"

namespace kesr {

namespace {

constexpr int kFileErrorCaption = 54;

} // namespace

std::vector<BackupRow> listBackups(
    const BackupKeeper& keeper, const std::filesystem::path& save, const CharTables& tables)
{
    std::vector<BackupRow> rows;
    for (BackupFile& file : keeper.backupsOf(save)) {
        BackupRow row;
        // The summary is read from file.path before the file is moved into the row; in the other
        // order it would read a moved-from path.
        row.save = readSlotSummary(file.path, 1, tables);
        row.file = std::move(file);
        rows.push_back(std::move(row));
    }
    return rows;
}

BackupRowTexts backupRowTexts(const BackupRow& row, const LanguageTable& texts)
{
    using V = std::int64_t;
    BackupRowTexts t;
    std::tm tm{};
    const std::time_t made = row.file.made;
    localtime_r(&made, &tm);
    // struct tm counts months from 0 and years from 1900, hence the two offsets.
    t.made = formatText(texts.text(text::kBackupDate),
        {V{tm.tm_mday}, V{tm.tm_mon + 1}, V{tm.tm_year + 1900}, V{tm.tm_hour}, V{tm.tm_min}, V{tm.tm_sec}});
    // An unreadable copy gets only its date and the unreadable text; star date and money stay
    // empty.
    if (!row.readable()) {
        t.name = texts.text(text::kUnreadableBackup);
        return t;
    }
    const SlotRowTexts slot = slotRowTexts(row.save, 0, texts);
    t.name = slot.name;
    t.starDate = slot.starDate;
    t.money = slot.money;
    return t;
}

std::optional<Message> restoreBackup(
    BackupKeeper& keeper, const std::filesystem::path& save, const std::filesystem::path& backup)
{
    // The copy is read in full first, so a copy that fails to read is reported before the save is
    // touched.
    ReadResult copy = readSaveFile(backup, false);
    if (!copy.image)
        return Message{text::kBadBackup, kFileErrorCaption, utf8ToCp1252(backup.string()), Icon::None};
    const std::filesystem::path target = finalTarget(save);
    // Refuse before backing up, so a protected save gets no pointless copy.
    if (!isWritable(target))
        return writeFailure(WriteResult::ReadOnly, save, text::kRestoreError, kFileErrorCaption, keeper);
    if (!keeper.backupNow(target))
        return writeFailure(WriteResult::BackupFailed, save, text::kRestoreError, kFileErrorCaption, keeper);
    WriteOptions options;
    options.backups = &keeper;
    // The result of writeFile also goes through writeFailure, so the caller gets a message only
    // when the write failed.
    return writeFailure(
        writeFile(target, copy.image->bytes(), options), save, text::kRestoreError, kFileErrorCaption, keeper);
}

std::optional<Message> restoreOpenSave(EditorState& state, const std::filesystem::path& backup)
{
    if (auto error = restoreBackup(state.backups, state.filePath, backup))
        return error;
    // The image is read again only after the restore succeeded; on failure the session's edits
    // stay in memory.
    return reloadFromDisk(state);
}

bool restoreAsked(EditorState& state, const std::filesystem::path& save, bool isOpenSave, const BackupRow& row,
    Questions& questions, std::optional<Message>& error)
{
    // Cleared first, so a message from an earlier call never survives a refused or successful
    // restore.
    error.reset();
    const std::string file = utf8ToCp1252(save.string());
    const std::string made = backupRowTexts(row, state.texts).made;
    if (questions.ask(
            {text::kRestoreQuestion, text::kRestoreCaption, {made, file}, Buttons::YesNo, Icon::Warning, Answer::No})
        != Answer::Yes)
        return false;
    // The second question comes only for the open save with unsaved edits; both questions default
    // to No.
    if (isOpenSave && hasUnsavedChanges(state)
        && questions.ask(
               {text::kReloadQuestion, text::kRestoreCaption, {file}, Buttons::YesNo, Icon::Warning, Answer::No})
            != Answer::Yes)
        return false;
    error = isOpenSave ? restoreOpenSave(state, row.file.path) : restoreBackup(state.backups, save, row.file.path);
    return !error;
}

} // namespace kesr
