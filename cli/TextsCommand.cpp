#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Commands.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"

namespace kesr::cli {

namespace {

// A language number as typed: decimal digits only.
bool parseLanguage(std::string_view text, int& out)
{
    if (text.empty() || text.size() > 6)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

} // namespace

// kesr-cli texts [--language N]
// Writes the language table as it stands after loading (built-in texts, then
// language N of the Kesr.lng beside the program) as one [LANG] section.
int runTexts(const Environment& env, std::span<const std::string_view> args)
{
    int language = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--language" && i + 1 < args.size()) {
            if (!parseLanguage(args[++i], language)) {
                std::fprintf(stderr, "kesr-cli texts: --language expects a number, not '%.*s'\n",
                    static_cast<int>(args[i].size()), args[i].data());
                return kExitUsage;
            }
        } else {
            std::fprintf(stderr, "usage: kesr-cli texts [--language N]\n");
            return kExitUsage;
        }
    }

    const std::filesystem::path file = std::filesystem::path(std::string(env.programFolder)) / "Kesr.lng";
    const int languageCount = countLanguages(file);
    if (language < 0)
        language = defaultLanguageIndex(readDefaultLanguage(file), languageCount);
    if (language >= languageCount) {
        std::fprintf(stderr, "kesr-cli texts: language %d does not exist; %s has %d (0 to %d)\n", language,
            file.string().c_str(), languageCount, languageCount - 1);
        return kExitUsage;
    }

    LanguageTable table;
    table.build(languageCount);
    // A missing language file leaves the built-in texts, as in the editor.
    table.loadLanguage(file, language);

    const std::string section = writeLanguageSection(table);
    if (std::fwrite(section.data(), 1, section.size(), stdout) != section.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kesr-cli texts: cannot write the output\n");
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace kesr::cli
