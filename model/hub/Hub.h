#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/EditorState.h"
#include "core/Questions.h"
#include "hub/Exchange.h"

namespace kesr {

// A message for the user: text and caption by text id, %s filled with `argument`.
struct Message {
    int textId = 0;
    int captionId = 0;
    std::string argument;  // Windows-1252, like the texts
    Icon icon = Icon::None;

    std::string text(const LanguageTable& texts) const;
};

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
std::optional<Message> saveImage(EditorState& state);
// "Speichern unter": the path as typed becomes the file path, then Save.
std::optional<Message> saveImageAs(EditorState& state, const std::filesystem::path& file);

// Language n of the language file: texts, character tables, names converted anew;
// without other changes the image stays unchanged in the eyes of the hub.
void changeLanguage(EditorState& state, int n);

std::optional<Message> exportTo(EditorState& state, const std::filesystem::path& file);
std::optional<Message> importFrom(EditorState& state, const std::filesystem::path& file, const ImportChoice& choice);

} // namespace kesr
