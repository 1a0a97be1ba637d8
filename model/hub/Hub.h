#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "hub/EditorState.h"
#include "core/Questions.h"
#include "core/UndoHistory.h"
#include "hub/Exchange.h"

namespace kesr {

// A message for the user: text and caption by text id, %s filled with `argument`.
struct Message {
    int textId = 0;
    int captionId = 0;
    std::string argument; // Windows-1252, like the texts
    Icon icon = Icon::None;

    std::string text(const LanguageTable& texts) const;
};

// The message for a write that did not happen: `errorText` (with the file) for a
// failed or refused write, the backup's or the changed file's own message otherwise.
std::optional<Message> writeFailure(WriteResult result, const std::filesystem::path& file, int errorText,
    int errorCaption, const BackupKeeper& backups);

// "Datei öffnen": a file of exactly one save whose first byte is 224 replaces
// the image; anything else gives the load error and leaves the image as it was.
std::optional<Message> openSaveFile(EditorState& state, const std::filesystem::path& file);
// A slot of the chooser: read only if it still is one save long; no message otherwise.
bool openSlot(EditorState& state, int slot);
// What the chooser does after reading a save, before the hub opens.
void handOver(EditorState& state);

// The hub's opening steps on the image: names, save name, compaction, stored checksum.
void openInHub(EditorState& state);
bool hasUnsavedChanges(const EditorState& state);

// "Speichern": compaction without force, names converted back in a copy, written
// atomically (with a backup of the file it replaces). On failure the stored checksum stays.
// A file that someone else wrote since it was opened or saved is overwritten (after its backup).
std::optional<Message> saveImage(EditorState& state);

enum class SaveStatus { Saved, ChangedOnDisk, Failed };
struct SaveReport {
    SaveStatus status = SaveStatus::Saved;
    std::optional<Message> message; // for ChangedOnDisk and Failed
};
// Save with a choice for a file written by someone else since it was opened or
// last saved (the game autosaving into the slot): with `overwriteNewer` it is
// backed up and overwritten, otherwise nothing is written (checked again just
// before the rename). Another file than the one opened is never held back, but
// one that exists and is no save is not overwritten unless `overwriteAnyFile`;
// nor, whatever the flags, anything that is no regular file.
SaveReport writeImage(EditorState& state, bool overwriteNewer, bool overwriteAnyFile = false);

// The open file on disk against what the editor read or saved there last.
enum class DiskChange { None, Changed, Missing };
DiskChange diskChange(const EditorState& state);

// Reads the open file again over the image (as the hub opens it). On a load error
// the image stays as it was.
std::optional<Message> reloadFromDisk(EditorState& state);

enum class SaveOutcome { Saved, Reloaded, Cancelled, Failed };
// "Speichern" beside a running game. When the file changed on disk the user is
// asked: Yes overwrites it (backed up first), No reloads it (after a second
// question, since the edits are lost), Cancel writes nothing. `error` gets the
// message of a failed save or reload.
SaveOutcome saveBesideGame(EditorState& state, Questions& questions, std::optional<Message>& error);
// "Speichern unter": the path as typed becomes the file path, then the save above
// (another file than the open one is never held back).
SaveOutcome saveBesideGameAs(
    EditorState& state, const std::filesystem::path& file, Questions& questions, std::optional<Message>& error);
// "Speichern unter": the path as typed becomes the file path, then Save.
std::optional<Message> saveImageAs(EditorState& state, const std::filesystem::path& file);

// Language n of the language file: texts, character tables, names converted anew;
// without other changes the image stays unchanged in the eyes of the hub.
void changeLanguage(EditorState& state, int n);

// An existing file that is no exchange file (33992 bytes) is not overwritten
// unless `overwriteAnyFile`; anything that is no regular file never.
std::optional<Message> exportTo(EditorState& state, const std::filesystem::path& file, bool overwriteAnyFile = false);
std::optional<Message> importFrom(EditorState& state, const std::filesystem::path& file, const ImportChoice& choice);

// What an import that asks first did: the bytes it changed (empty when the user
// said No, the file was refused or nothing differed), what it overwrote in words,
// and the message of a refused file.
struct ImportReport {
    std::vector<ByteRun> runs;
    std::string parts; // "67 Anführer, 8 Zivilisationen, ..." (Windows-1252)
    std::optional<Message> error;
    bool asked = false;
    bool declined = false;
};
// "Daten importieren" in the hub: the file is read and checked, then the user is
// asked whether to overwrite the parts it would overwrite (No keeps the image).
ImportReport importAsking(
    EditorState& state, const std::filesystem::path& file, const ImportChoice& choice, Questions& questions);
// The parts an import overwrites, in words: the counts with the import dialog's labels.
std::string importPartsText(const ImportExtent& extent, const ImportChoice& choice, const LanguageTable& texts);

// Whether a file begins with the identifier of an exchange file (the import checks the rest).
bool isExchangeFile(const std::filesystem::path& file);
// What the editor says when it is started on an exchange file: the save to import it
// into is chosen next.
Message exchangeFileNotice(const std::filesystem::path& file);

} // namespace kesr
