#include "hub/EditorState.h"

#include "core/LanguageFile.h"

namespace kesr {

void startUp(EditorState& state, std::string_view programPath)
{
    state.selectedSlot = -1;
    state.paths = programPathsFor(programPath);
    const std::filesystem::path languageFile = state.paths.languageFile;
    state.texts.build(countLanguages(languageFile));
    state.language = defaultLanguageIndex(readDefaultLanguage(languageFile), state.languageCount());
    state.texts.loadLanguage(languageFile, state.language);
    state.chars.load(inProgramFolder(state.paths, state.texts.text(0)));
}

void adoptHubLanguage(EditorState& state)
{
    if (state.hubLanguage == state.language)
        return;
    state.language = state.hubLanguage;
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

void loadLanguage(EditorState& state, int n)
{
    state.texts.loadLanguage(state.paths.languageFile, n);
}

} // namespace kesr
