#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/CharTables.h"
#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"
#include "core/SafeWrite.h"
#include "core/SaveImage.h"
#include "hub/SlotList.h"
#include "map/MapScene.h"

namespace kesr {

// Everything the editor keeps for the whole run; every window and page reaches
// the save image through it. Drawing surfaces live on the window side.
struct EditorState {
    int selectedSlot = -1; // 0..9 in the chooser
    int language = 0;      // language used at the next load
    SaveImage image;
    LanguageTable texts;
    CharTables chars;
    int hubLanguage = 0; // language chosen in the hub's menu
    std::uint16_t storedChecksum = 0;
    // The image as the hub opened it or last saved it, in display characters: what
    // "Änderungen anzeigen" compares the image with.
    SaveImage savedImage;
    std::filesystem::path filePath; // target of "Speichern"
    ProgramPaths paths;
    int slotNumber = -1; // 1..10 from the chooser, -1 from the open-file dialog
    std::array<SlotSummary, kSlotCount> slotList;
    std::string saveFolder;                         // folder text the chooser lists
    int highlighted = galaxy::map::kHighlightUnset; // civilization highlighted on the galaxy maps
    bool showNames = false;                         // system names on the galaxy maps
    BackupKeeper backups;
    // What the open file held when it was read or last saved, to notice the game writing it.
    FileStamp fileStamp;
    std::filesystem::path stampPath; // the file the stamp belongs to (links followed)
    // Per civilization: the ships whose crew level could not follow the last change of
    // its crew bonus ability (already at the top or the bottom). Belongs to the open save.
    std::map<int, std::vector<int>> crewsAtBound;

    int languageCount() const { return texts.languageCount(); }
};

// Start-up: paths from the program path, the language table for the languages
// of Kesr.lng, the default language, its texts, and the character tables named by text 0.
// With `language`, then as startInLanguage(language) would; the file is read once.
void startUp(EditorState& state, std::string_view programPath, std::optional<int> language = std::nullopt);

// After the hub: the language chosen there becomes the language, 0 when out of range.
void adoptHubLanguage(EditorState& state);

// Loads language n over the texts (a missing file changes nothing).
void loadLanguage(EditorState& state, int n);

// Makes language n the language at start (texts and character tables), as if the
// language file named it; false, and nothing changes, when there is no language n.
bool startInLanguage(EditorState& state, int n);

} // namespace kesr
