/*
 * Moves a save between disk and the editor state: opening a file or a chooser slot, saving plainly
 * or beside a running game, reloading, switching language, and exporting or importing exchange
 * files. A read replaces state.image only when it succeeds. Every read or write records a
 * FileStamp of those bytes, and diskChange and writeImage compare that stamp with the file to see
 * whether someone else wrote it. storedChecksum and savedImage mark the image as last prepared or
 * saved, and hasUnsavedChanges compares the live image's checksum with that mark.
 */
#include "hub/Hub.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "core/Cp1252.h"
#include "core/FileRead.h"
#include "core/Format.h"
#include "records/ImageOps.h"
#include "core/SaveFile.h"
#include "hub/OpenSave.h"
#include "hub/FileTexts.h"

namespace kesr {

namespace {

constexpr int kLoadError = 11;
constexpr int kLoadErrorCaption = 12;
constexpr int kSaveError = 53;
constexpr int kFileErrorCaption = 54;
constexpr int kExportError = 61;
constexpr int kExportErrorCaption = 62;
constexpr int kImportOpenError = 63;
constexpr int kImportOpenErrorCaption = 64;
constexpr int kImportBadId = 65;
constexpr int kImportBadIdCaption = 66;
constexpr int kImportBadSize = 67;
constexpr int kImportBadSizeCaption = 68;
constexpr int kImportCaption = 35;
constexpr int kImportLeadersLabel = 39;
constexpr int kImportCivilizationsLabel = 40;
constexpr int kImportAbilitiesLabel = 41;
constexpr int kImportResearchLabel = 42;

Message message(int text, int caption, const std::filesystem::path& file, Icon icon = Icon::None)
{
    return {text, caption, utf8ToCp1252(file.string()), icon};
}

// Remembers what the open file holds now: the bytes just read or written.
void stampFile(EditorState& state, ConstByteSpan bytes)
{
    // The stamp is kept for finalTarget(filePath) and made from the given bytes, not read back
    // from disk; diskChange and writeImage check the file at this stampPath.
    state.stampPath = finalTarget(state.filePath);
    state.fileStamp = FileStamp::ofBytes(state.stampPath, bytes);
}

// Both paths go through finalTarget and weakly_canonical, so another spelling of the open file's
// path still counts as that file.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    const auto fa = std::filesystem::weakly_canonical(finalTarget(a), ec);
    const auto fb = std::filesystem::weakly_canonical(finalTarget(b), ec);
    return fa == fb;
}

// After "Speichern unter" the chooser lists the folder of the new file, with its
// slot chosen when the name is one of the ten slot names (in any letter case).
void followSavedFile(EditorState& state)
{
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(state.filePath, ec);
    state.saveFolder = (ec ? state.filePath : file).parent_path().string();
    state.slotNumber = -1;
    // Example: a path ending in SAVE3.GAM lowercases to save3.gam and matches n = 3, so slotNumber
    // becomes 3 and selectedSlot, which counts from zero, becomes 2.
    std::string name = state.filePath.filename().string();
    std::transform(
        name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int n = 1; n <= kSlotCount; ++n)
        if (name == "save" + std::to_string(n) + ".gam")
            state.slotNumber = n;
    state.selectedSlot = state.slotNumber - 1;
}

Message loadError(ReadError error, const std::filesystem::path& file)
{
    if (error == ReadError::CannotRead)
        return message(text::kCannotRead, kLoadErrorCaption, file, Icon::Error);
    return message(kLoadError, kLoadErrorCaption, file, Icon::Error);
}

} // namespace

std::string Message::text(const LanguageTable& texts) const { return formatText(texts.text(textId), {argument}); }

std::optional<Message> openSaveFile(EditorState& state, const std::filesystem::path& file)
{
    // true is the reading of "Datei öffnen"; openSlot passes false, and reloadFromDisk picks the
    // flag by slotNumber.
    ReadResult r = readSaveFile(file, true);
    if (!r.image)
        return loadError(r.error, file);
    state.image = std::move(*r.image);
    state.crewsAtBound.clear();
    state.slotNumber = -1;
    state.filePath = file;
    stampFile(state, state.image.bytes());
    handOver(state);
    return std::nullopt;
}

bool openSlot(EditorState& state, int slot)
{
    // The index is checked before slotList is indexed; an empty slot or a failed read returns
    // false without a message.
    if (slot < 0 || slot >= kSlotCount || state.slotList[static_cast<std::size_t>(slot)].empty())
        return false;
    const SlotSummary& s = state.slotList[static_cast<std::size_t>(slot)];
    ReadResult r = readSaveFile(s.path, false);
    if (!r.image)
        return false;
    state.image = std::move(*r.image);
    state.crewsAtBound.clear();
    state.filePath = s.path;
    state.slotNumber = s.slotNumber;
    stampFile(state, state.image.bytes());
    handOver(state);
    return true;
}

void handOver(EditorState& state)
{
    state.hubLanguage = state.language;
    state.highlighted = galaxy::map::kHighlightUnset;
    state.showNames = false;
}

void openInHub(EditorState& state)
{
    // The checksum of the prepared image is the reference for unsaved changes.
    prepareOpenedImage(state.image, state.chars);
    // Taken after prepareOpenedImage, so the name conversion and forced compaction it does are not
    // counted as unsaved changes.
    state.storedChecksum = checksum(state.image);
    state.savedImage = state.image;
}

bool hasUnsavedChanges(const EditorState& state) { return checksum(state.image) != state.storedChecksum; }

std::optional<Message> writeFailure(
    WriteResult result, const std::filesystem::path& file, int errorText, int errorCaption, const BackupKeeper& backups)
{
    switch (result) {
    case WriteResult::Written:
        return std::nullopt;
    case WriteResult::BackupFailed:
        // Without a home folder there is no backup folder to name.
        return Message{text::kBackupFailed, errorCaption,
            backups.folder().empty() ? std::string("$HOME/.local/share/kesr/backups")
                                     : utf8ToCp1252(backups.folderFor(file).string()),
            Icon::None};
    case WriteResult::Changed:
        return message(text::kChangedRefused, errorCaption, file);
    case WriteResult::NotAFile:
        return message(text::kNotAFile, errorCaption, file);
    case WriteResult::WrongKind:
        return message(text::kNotASave, errorCaption, file);
    case WriteResult::ReadOnly:
    case WriteResult::Failed:
        break;
    }
    return message(errorText, errorCaption, file);
}

SaveReport writeImage(EditorState& state, bool overwriteNewer, bool overwriteAnyFile)
{
    // imageForSaving compacts state.image itself before copying, so the live image can change here
    // even when the write then fails.
    const SaveImage copy = imageForSaving(state.image, state.chars);
    WriteOptions options;
    options.backups = &state.backups;
    options.prune = true;
    // The target counts as the open file only when a stamp exists and filePath resolves to the
    // stamped path; after Speichern unter to a new path it does not.
    const bool openFile = state.fileStamp.exists && sameFile(state.filePath, state.stampPath);
    // With expected set, writeFile refuses to replace a file whose contents no longer match the
    // stamp and reports Changed.
    if (!overwriteNewer && openFile)
        options.expected = &state.fileStamp;
    // For another file, existingSize limits overwriting to files of exactly one save's size; any
    // other existing file gives WrongKind, worded as no save.
    if (!overwriteAnyFile && !openFile)
        options.existingSize = SaveImage::kSize;
    const WriteResult result = writeFile(state.filePath, copy.bytes(), options);
    if (result != WriteResult::Written) {
        const SaveStatus status = result == WriteResult::Changed ? SaveStatus::ChangedOnDisk : SaveStatus::Failed;
        return {status, writeFailure(result, state.filePath, kSaveError, kFileErrorCaption, state.backups)};
    }
    // The stamp uses the bytes written (names in game form), while the checksum and savedImage use
    // state.image in display form, the form hasUnsavedChanges compares.
    stampFile(state, copy.bytes());
    state.storedChecksum = checksum(state.image);
    state.savedImage = state.image;
    return {};
}

std::optional<Message> saveImage(EditorState& state) { return writeImage(state, true).message; }

DiskChange diskChange(const EditorState& state)
{
    if (!state.fileStamp.exists)
        return DiskChange::None;
    const FileStamp now = FileStamp::ofFile(state.stampPath);
    if (!now.exists)
        return DiskChange::Missing;
    return now.sameContents(state.fileStamp) ? DiskChange::None : DiskChange::Changed;
}

std::optional<Message> reloadFromDisk(EditorState& state)
{
    // A slot is read as the chooser reads it; any other file as "Datei öffnen" does.
    ReadResult r = readSaveFile(state.filePath, state.slotNumber < 0);
    if (!r.image)
        return loadError(r.error, state.filePath);
    state.image = std::move(*r.image);
    state.crewsAtBound.clear();
    stampFile(state, state.image.bytes());
    // openInHub resets storedChecksum and savedImage, so the reloaded image counts as unchanged;
    // handOver is not called.
    openInHub(state);
    return std::nullopt;
}

SaveOutcome saveBesideGame(EditorState& state, Questions& questions, std::optional<Message>& error)
{
    error.reset();
    SaveReport report = writeImage(state, false);
    if (report.status == SaveStatus::ChangedOnDisk) {
        const std::string path = utf8ToCp1252(state.filePath.string());
        const Answer answer = questions.ask({text::kChangedQuestion, text::kChangedCaption, {path},
            Buttons::YesNoCancel, Icon::Warning, Answer::Cancel});
        // Yes retries with overwriteNewer, which backs the file up and replaces it; the report of
        // that retry falls through to the end.
        if (answer == Answer::Yes) {
            report = writeImage(state, true);
        } else if (answer == Answer::No) {
            const Answer sure = questions.ask(
                {text::kReloadQuestion, text::kChangedCaption, {path}, Buttons::YesNo, Icon::Warning, Answer::No});
            if (sure != Answer::Yes)
                return SaveOutcome::Cancelled;
            // A failed reload leaves the image as it was and returns Failed with the load message.
            error = reloadFromDisk(state);
            return error ? SaveOutcome::Failed : SaveOutcome::Reloaded;
        } else {
            return SaveOutcome::Cancelled;
        }
    }
    error = report.message;
    return report.status == SaveStatus::Saved ? SaveOutcome::Saved : SaveOutcome::Failed;
}

SaveOutcome saveBesideGameAs(
    EditorState& state, const std::filesystem::path& file, Questions& questions, std::optional<Message>& error)
{
    // filePath is set before the save so writeImage compares the new path with the stamped one; it
    // keeps the new path even when the save fails or is cancelled, and the chooser's folder and
    // slot follow only a successful save.
    state.filePath = file;
    const SaveOutcome outcome = saveBesideGame(state, questions, error);
    if (outcome == SaveOutcome::Saved)
        followSavedFile(state);
    return outcome;
}

std::optional<Message> saveImageAs(EditorState& state, const std::filesystem::path& file)
{
    state.filePath = file;
    auto error = saveImage(state);
    if (!error)
        followSavedFile(state);
    return error;
}

void changeLanguage(EditorState& state, int n)
{
    // Measured before any conversion, since the checksum below may only be refreshed when the
    // image had no edits.
    const bool unchanged = !hasUnsavedChanges(state);
    if (n >= 0 && n < state.languageCount()) {
        loadLanguage(state, n);
        state.hubLanguage = n;
    }
    // Names go back to game form with the old tables, the new language's tables are loaded from
    // the file named by its text 0, then names return to display form; savedImage takes the same
    // route so it stays comparable. An n out of range keeps the language but still reloads the
    // tables.
    convertNames(state.image, state.chars, ConvertDirection::ToGame);
    convertNames(state.savedImage, state.chars, ConvertDirection::ToGame);
    state.chars.load(inProgramFolder(state.paths, state.texts.text(0)));
    convertNames(state.image, state.chars, ConvertDirection::ToDisplay);
    convertNames(state.savedImage, state.chars, ConvertDirection::ToDisplay);
    // Different tables can give different display bytes, so an unedited image gets a new reference
    // checksum, while an edited one keeps the old checksum and stays marked as changed.
    if (unchanged)
        state.storedChecksum = checksum(state.image);
}

std::optional<Message> exportTo(EditorState& state, const std::filesystem::path& file, bool overwriteAnyFile)
{
    const std::vector<std::uint8_t> bytes = exportExchange(state.image);
    WriteOptions options;
    options.backups = &state.backups;
    if (!overwriteAnyFile)
        options.existingSize = exchange::kFileSize;
    const WriteResult result = writeFile(file, bytes, options);
    // WrongKind here means an existing file that is no exchange file, which writeFailure would
    // word as no save.
    if (result == WriteResult::WrongKind)
        return message(text::kNotAnExchangeFile, kExportErrorCaption, file);
    return writeFailure(result, file, kExportError, kExportErrorCaption, state.backups);
}

namespace {

// Reads an exchange file for an import; a huge file only as far as needed to refuse it.
std::optional<Message> readExchangeFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes)
{
    // Exchange files are small: a file much larger is refused unread.
    const FileRead read = readRegularFile(file, 16 * exchange::kFileSize);
    // Example: the cap is 16 × 33992 = 543872 bytes; a larger file is reported as of bad size, not
    // as unreadable.
    if (read.error == FileReadError::TooLarge)
        return message(kImportBadSize, kImportBadSizeCaption, file);
    if (!read.ok())
        return message(kImportOpenError, kImportOpenErrorCaption, file);
    bytes = read.bytes;
    return std::nullopt;
}

std::optional<Message> importInto(
    SaveImage& image, ConstByteSpan bytes, const ImportChoice& choice, const std::filesystem::path& file)
{
    switch (importExchange(image, bytes, choice)) {
    case ImportResult::BadId:
        return message(kImportBadId, kImportBadIdCaption, file);
    case ImportResult::BadSize:
        return message(kImportBadSize, kImportBadSizeCaption, file);
    case ImportResult::Imported:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<Message> importFrom(EditorState& state, const std::filesystem::path& file, const ImportChoice& choice)
{
    std::vector<std::uint8_t> bytes;
    if (auto error = readExchangeFile(file, bytes))
        return error;
    return importInto(state.image, bytes, choice, file);
}

std::string importPartsText(const ImportExtent& extent, const ImportChoice& choice, const LanguageTable& texts)
{
    std::vector<std::string> parts;
    const auto counted
        = [&](int count, int textId) { parts.push_back(std::to_string(count) + " " + texts.text(textId)); };
    const auto ofPlayers
        = [&](int textId) { parts.push_back(texts.text(textId) + " (" + std::to_string(extent.players) + ")"); };
    // Example: leaders 67, players 8 and all parts chosen give "67 <leaders>, 8 <civilizations>,
    // <abilities> (8), <research> (8)"; a count of 0 drops its parts, and no parts give an empty
    // string.
    if (extent.leaders > 0)
        counted(extent.leaders, kImportLeadersLabel);
    if (extent.players > 0) {
        if (choice.civilizations)
            counted(extent.players, kImportCivilizationsLabel);
        if (choice.abilities)
            ofPlayers(kImportAbilitiesLabel);
        if (choice.research)
            ofPlayers(kImportResearchLabel);
    }
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : ", ") + part;
    return out;
}

ImportReport importAsking(
    EditorState& state, const std::filesystem::path& file, const ImportChoice& choice, Questions& questions)
{
    ImportReport report;
    std::vector<std::uint8_t> bytes;
    if ((report.error = readExchangeFile(file, bytes)))
        return report;
    // The whole import runs on a copy first: a refused file asks nothing and changes nothing.
    SaveImage imported = state.image;
    if ((report.error = importInto(imported, bytes, choice, file)))
        return report;
    // The extent is measured against the image before the import; an empty text means nothing
    // would be overwritten, so no question is asked and the import goes ahead.
    report.parts = importPartsText(importExtent(state.image, bytes, choice), choice, state.texts);
    if (!report.parts.empty()) {
        report.asked = true;
        const Answer answer = questions.ask(
            {text::kImportQuestion, kImportCaption, {report.parts}, Buttons::YesNo, Icon::Warning, Answer::No});
        if (answer != Answer::Yes) {
            report.declined = true;
            return report;
        }
    }
    // runs are the byte differences between the old and the imported image, empty when nothing
    // changed; state.image is replaced only after they are taken.
    report.runs = differences(state.image, imported);
    state.image = imported;
    return report;
}

bool isExchangeFile(const std::filesystem::path& file)
{
    // Refused as an import refuses it: a FIFO or a huge file is no exchange file. Only
    // the mark at its start is read, since a save given to the program is read next.
    std::uintmax_t size = 0;
    if (!regularFileSize(file, size) || size > 16 * exchange::kFileSize || size < std::size(exchange::kId))
        return false;
    std::array<std::uint8_t, std::size(exchange::kId)> mark{};
    const FilePart part{0, mark};
    // Only the bytes at offset 0 are read into mark, with the size found above passed along; a
    // failed read counts as no exchange file.
    return readRegularFileParts(file, static_cast<std::size_t>(size), {&part, 1})
        && std::equal(std::begin(exchange::kId), std::end(exchange::kId), mark.begin());
}

Message exchangeFileNotice(const std::filesystem::path& file)
{
    return message(text::kExchangeNotice, text::kExchangeNoticeCaption, file);
}

} // namespace kesr
