#include "hub/Hub.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "core/Cp1252.h"
#include "core/Format.h"
#include "core/ImageOps.h"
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

Message message(int text, int caption, const std::filesystem::path& file, Icon icon = Icon::None)
{
    return {text, caption, utf8ToCp1252(file.string()), icon};
}

// Remembers what the open file holds now: the bytes just read or written.
void stampFile(EditorState& state, ConstByteSpan bytes)
{
    state.stampPath = finalTarget(state.filePath);
    state.fileStamp = FileStamp::ofBytes(state.stampPath, bytes);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    const auto fa = std::filesystem::weakly_canonical(finalTarget(a), ec);
    const auto fb = std::filesystem::weakly_canonical(finalTarget(b), ec);
    return fa == fb;
}

} // namespace

std::string Message::text(const LanguageTable& texts) const
{
    return formatText(texts.text(textId), {argument});
}

std::optional<Message> openSaveFile(EditorState& state, const std::filesystem::path& file)
{
    ReadResult r = readSaveFile(file, true);
    if (!r.image)
        return message(kLoadError, kLoadErrorCaption, file, Icon::Error);
    state.image = std::move(*r.image);
    state.slotNumber = -1;
    state.filePath = file;
    stampFile(state, state.image.bytes());
    handOver(state);
    return std::nullopt;
}

bool openSlot(EditorState& state, int slot)
{
    if (slot < 0 || slot >= kSlotCount || state.slotList[static_cast<std::size_t>(slot)].empty())
        return false;
    const SlotSummary& s = state.slotList[static_cast<std::size_t>(slot)];
    ReadResult r = readSaveFile(s.path, false);
    if (!r.image)
        return false;
    state.image = std::move(*r.image);
    state.filePath = s.path;
    state.slotNumber = s.slotNumber;
    stampFile(state, state.image.bytes());
    handOver(state);
    return true;
}

void handOver(EditorState& state)
{
    state.hubLanguage = state.language;
    state.highlighted = -99;
    state.showNames = false;
}

void openInHub(EditorState& state)
{
    state.storedChecksum = prepareOpenedImage(state.image, state.chars);
}

bool hasUnsavedChanges(const EditorState& state)
{
    return checksum(state.image) != state.storedChecksum;
}

std::optional<Message> writeFailure(WriteResult result, const std::filesystem::path& file, int errorText,
    int errorCaption, const BackupKeeper& backups)
{
    switch (result) {
    case WriteResult::Written:
        return std::nullopt;
    case WriteResult::BackupFailed:
        return Message{text::kBackupFailed, errorCaption, utf8ToCp1252(backups.folderFor(file).string()), Icon::None};
    case WriteResult::Changed:
        return message(text::kChangedRefused, errorCaption, file);
    case WriteResult::ReadOnly:
    case WriteResult::Failed:
        break;
    }
    return message(errorText, errorCaption, file);
}

SaveReport writeImage(EditorState& state, bool overwriteNewer)
{
    const SaveImage copy = imageForSaving(state.image, state.chars);
    WriteOptions options;
    options.backups = &state.backups;
    options.prune = true;
    const bool guarded = !overwriteNewer && state.fileStamp.exists && sameFile(state.filePath, state.stampPath);
    if (guarded)
        options.expected = &state.fileStamp;
    const WriteResult result = writeFile(state.filePath, copy.bytes(), options);
    if (result != WriteResult::Written) {
        const SaveStatus status = result == WriteResult::Changed ? SaveStatus::ChangedOnDisk : SaveStatus::Failed;
        return {status, writeFailure(result, state.filePath, kSaveError, kFileErrorCaption, state.backups)};
    }
    stampFile(state, copy.bytes());
    state.storedChecksum = checksum(state.image);
    return {};
}

std::optional<Message> saveImage(EditorState& state)
{
    return writeImage(state, true).message;
}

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
        return message(kLoadError, kLoadErrorCaption, state.filePath, Icon::Error);
    state.image = std::move(*r.image);
    stampFile(state, state.image.bytes());
    openInHub(state);
    return std::nullopt;
}

SaveOutcome saveBesideGame(EditorState& state, Questions& questions, std::optional<Message>& error)
{
    error.reset();
    SaveReport report = writeImage(state, false);
    if (report.status == SaveStatus::ChangedOnDisk) {
        const std::string path = utf8ToCp1252(state.filePath.string());
        const Answer answer = questions.ask(
            {text::kChangedQuestion, text::kChangedCaption, {path}, Buttons::YesNoCancel, Icon::Warning, Answer::Cancel});
        if (answer == Answer::Yes) {
            report = writeImage(state, true);
        } else if (answer == Answer::No) {
            const Answer sure = questions.ask(
                {text::kReloadQuestion, text::kChangedCaption, {path}, Buttons::YesNo, Icon::Warning, Answer::No});
            if (sure != Answer::Yes)
                return SaveOutcome::Cancelled;
            error = reloadFromDisk(state);
            return error ? SaveOutcome::Failed : SaveOutcome::Reloaded;
        } else {
            return SaveOutcome::Cancelled;
        }
    }
    error = report.message;
    return report.status == SaveStatus::Saved ? SaveOutcome::Saved : SaveOutcome::Failed;
}

SaveOutcome saveBesideGameAs(EditorState& state, const std::filesystem::path& file, Questions& questions,
    std::optional<Message>& error)
{
    state.filePath = file;
    return saveBesideGame(state, questions, error);
}

std::optional<Message> saveImageAs(EditorState& state, const std::filesystem::path& file)
{
    state.filePath = file;
    return saveImage(state);
}

void changeLanguage(EditorState& state, int n)
{
    const bool unchanged = !hasUnsavedChanges(state);
    if (n >= 0 && n < state.languageCount()) {
        loadLanguage(state, n);
        state.hubLanguage = n;
    }
    convertNames(state.image, state.chars, ConvertDirection::ToGame);
    state.chars.load(inProgramFolder(state.paths, state.texts.text(0)));
    convertNames(state.image, state.chars, ConvertDirection::ToDisplay);
    if (unchanged)
        state.storedChecksum = checksum(state.image);
}

std::optional<Message> exportTo(EditorState& state, const std::filesystem::path& file)
{
    const std::vector<std::uint8_t> bytes = exportExchange(state.image);
    WriteOptions options;
    options.backups = &state.backups;
    return writeFailure(writeFile(file, bytes, options), file, kExportError, kExportErrorCaption, state.backups);
}

std::optional<Message> importFrom(EditorState& state, const std::filesystem::path& file, const ImportChoice& choice)
{
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(file, ec))
        return message(kImportOpenError, kImportOpenErrorCaption, file);
    // Exchange files are small: of a huge file only the head is read, enough to refuse it.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return message(kImportOpenError, kImportOpenErrorCaption, file);
    const std::size_t cap = 16 * exchange::kFileSize;
    std::vector<std::uint8_t> bytes(std::min<std::uintmax_t>(size, cap));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        return message(kImportOpenError, kImportOpenErrorCaption, file);
    if (size > cap) {
        const bool idOk = std::equal(std::begin(exchange::kId), std::end(exchange::kId), bytes.begin());
        return idOk ? message(kImportBadSize, kImportBadSizeCaption, file) : message(kImportBadId, kImportBadIdCaption, file);
    }
    switch (importExchange(state.image, bytes, choice)) {
    case ImportResult::BadId:
        return message(kImportBadId, kImportBadIdCaption, file);
    case ImportResult::BadSize:
        return message(kImportBadSize, kImportBadSizeCaption, file);
    case ImportResult::Imported:
        break;
    }
    return std::nullopt;
}

bool isExchangeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::uint8_t head[std::size(exchange::kId)] = {};
    in.read(reinterpret_cast<char*>(head), static_cast<std::streamsize>(std::size(head)));
    return in && std::equal(std::begin(exchange::kId), std::end(exchange::kId), std::begin(head));
}

Message exchangeFileNotice(const std::filesystem::path& file)
{
    return message(text::kExchangeNotice, text::kExchangeNoticeCaption, file);
}

} // namespace kesr
