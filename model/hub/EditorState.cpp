/*
 * Sets up and switches the editor's language: startUp reads the language file once, sizes the text
 * table to its languages, loads the default language and an optional valid override, and then the
 * character tables named by text 0.
 */
#include "hub/EditorState.h"

#include "core/LanguageFile.h"

namespace kesr {

void startUp(EditorState& state, std::string_view programPath, std::optional<int> language)
{
    state.selectedSlot = -1;
    state.paths = programPathsFor(programPath);
    const std::string file = readLanguageFile(state.paths.languageFile);
    state.texts.build(countLanguagesIn(file));
    // The file's default is taken as an index against the number of languages found.
    state.language = defaultLanguageIndex(readDefaultLanguageIn(file), state.languageCount());
    state.texts.loadLanguageFrom(file, state.language);
    // An override outside the languages is ignored; the default stays loaded.
    if (language && *language >= 0 && *language < state.languageCount()) {
        // Over the default language's texts, as a later startInLanguage would.
        state.language = *language;
        state.hubLanguage = *language;
        state.texts.loadLanguageFrom(file, *language);
    }
    // Must follow the loading of texts: text 0 of the current language names the character tables'
    // file.
    state.chars.load(inProgramFolder(state.paths, state.texts.text(0)));
}

void adoptHubLanguage(EditorState& state)
{
    if (state.hubLanguage == state.language)
        return;
    state.language = state.hubLanguage;
    // Out of range falls back to language 0.
    if (state.language < 0 || state.language > state.languageCount() - 1)
        state.language = 0;
}

bool startInLanguage(EditorState& state, int n)
{
    if (n < 0 || n >= state.languageCount())
        return false;
    state.language = n;
    state.hubLanguage = n;
    state.texts.loadLanguage(state.paths.languageFile, n);
    state.chars.load(inProgramFolder(state.paths, state.texts.text(0)));
    return true;
}

void loadLanguage(EditorState& state, int n) { state.texts.loadLanguage(state.paths.languageFile, n); }

} // namespace kesr
