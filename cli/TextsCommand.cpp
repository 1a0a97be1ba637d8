#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "core/Descriptions.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"
#include "civilizations/Abilities.h"
#include "leaders/LeaderSkills.h"
#include "research/DescriptionKeys.h"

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

// The language table of `[--language N]` as the editor loads it: the built-in texts,
// then language N of the Kesr.lng beside the program (default: its DefaultLanguage).
// Returns -1 when loaded, else the exit code after a message.
int loadTable(const Environment& env, std::span<const std::string_view> args, const char* command, LanguageTable& table)
{
    int language = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--language" && i + 1 < args.size()) {
            if (!parseLanguage(args[++i], language)) {
                std::fprintf(stderr, "kesr-cli %s: --language expects a number, not '%.*s'\n", command,
                    static_cast<int>(args[i].size()), args[i].data());
                return kExitUsage;
            }
        } else {
            std::fprintf(stderr, "usage: kesr-cli %s [--language N]\n", command);
            return kExitUsage;
        }
    }

    const std::filesystem::path file = std::filesystem::path(std::string(env.programFolder)) / "Kesr.lng";
    const int languageCount = countLanguages(file);
    if (language < 0)
        language = defaultLanguageIndex(readDefaultLanguage(file), languageCount);
    if (language >= languageCount) {
        std::fprintf(stderr, "kesr-cli %s: language %d does not exist; %s has %d (0 to %d)\n", command, language,
            file.string().c_str(), languageCount, languageCount - 1);
        return kExitUsage;
    }
    table.build(languageCount);
    // A missing language file leaves the built-in texts, as in the editor.
    table.loadLanguage(file, language);
    return -1;
}

bool writeOut(const std::string& text, const char* command)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "kesr-cli %s: cannot write the output\n", command);
        return false;
    }
    return true;
}

// A description as quoted lines of about kDescriptionWidth characters, broken after a
// blank where there is one: the lines are appended without separator, so it reads back whole.
constexpr std::size_t kDescriptionWidth = 100;
void appendQuoted(std::string& out, std::string_view text)
{
    do {
        std::size_t take = std::min(text.size(), kDescriptionWidth);
        if (take < text.size()) {
            const std::size_t blank = text.substr(0, take).rfind(' ');
            if (blank != std::string_view::npos && blank > 0)
                take = blank + 1;
        }
        out += '"';
        out += text.substr(0, take);
        out += "\"\n";
        text.remove_prefix(take);
    } while (!text.empty());
}

} // namespace

// kesr-cli texts [--language N]
// Writes the language table as it stands after loading (built-in texts, then
// language N of the Kesr.lng beside the program) as one [LANG] section.
int runTexts(const Environment& env, std::span<const std::string_view> args)
{
    LanguageTable table;
    if (const int exit = loadTable(env, args, "texts", table); exit >= 0)
        return exit;
    return writeOut(writeLanguageSection(table), "texts") ? kExitOk : kExitFailure;
}

// kesr-cli descriptions [--language N]
// Writes the descriptions the editor's pages show in language N, read from the
// description file that language names, for every key the pages read, in the file's
// own grammar: a key without a description gets an empty line of text.
int runDescriptions(const Environment& env, std::span<const std::string_view> args)
{
    LanguageTable table;
    if (const int exit = loadTable(env, args, "descriptions", table); exit >= 0)
        return exit;
    constexpr int kPathText = 1937; // "%sKesr_DescGer.lng", as the research page reads it
    ProgramPaths paths;
    paths.folder = std::string(env.programFolder);
    const std::string file = descriptionFilePath(paths, table, kPathText);

    const struct {
        const char* page;
        std::vector<std::string> keys;
    } pages[] = {
        {"Civilization abilities", civilizations::abilityDescriptionKeys()},
        {"Research", research::descriptionKeys()},
        {"Leaders", leaders::descriptionKeys()},
    };
    std::string out = "; " + file + "\n";
    for (const auto& page : pages) {
        const Descriptions read = readDescriptions(file, page.keys);
        if (!read.opened) {
            std::fprintf(stderr, "kesr-cli descriptions: cannot open %s\n", file.c_str());
            return kExitFailure;
        }
        out += "\n; ";
        out += page.page;
        out += '\n';
        for (std::size_t k = 0; k < page.keys.size(); ++k) {
            out += "[" + page.keys[k] + "]\n";
            appendQuoted(out, read.texts[k]);
        }
    }
    return writeOut(out, "descriptions") ? kExitOk : kExitFailure;
}

} // namespace kesr::cli
