#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageTable.h"

namespace kesr::descgen {

enum class Language { German, English };

// Every key the description pages read: the abilities, the technologies and the
// leader skills, in the order of their pages' buffers.
std::vector<std::string> allKeys();

// The description file of `language`, in Windows-1252: for every key the facts the
// editor's own tables hold (costs, fields, presets, skill values), named as `names`
// names them, followed by the hand-written note of that key from `notes` (UTF-8,
// in the description file grammar). Each quoted line stays far below the grammar's
// line limit and each description below its capacity.
std::string descriptionFile(Language language, const LanguageTable& names, std::string_view notes);

// The keys of `notes` that no page reads (a misspelt key would never be shown).
std::vector<std::string> unknownNoteKeys(std::string_view notes);

// The language table of `language`: the built-in texts, then the section of
// `languageFile` whose LanguageCode is "de" or "en".
LanguageTable namesOf(Language language, const std::filesystem::path& languageFile);

// The file name a language's section names, and its notes file in the generator's folder.
std::string_view fileName(Language language);
std::string_view notesName(Language language);

// Writes both files from the sources beside them: resources/Kesr.lng and the notes
// in tools/descgen of the source tree `sourceDir`, into `outDir`. Empty, or what failed.
std::string writeDescriptionFiles(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir);
// The file of `language` as the sources make it now (for the check against the shipped one).
std::string generate(Language language, const std::filesystem::path& sourceDir);

} // namespace kesr::descgen
