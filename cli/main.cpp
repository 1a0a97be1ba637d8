#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "core/ProgramPaths.h"

namespace kesr::cli {

namespace {

// Add a command here: name, arguments, one line of help, function.
constexpr std::array kCommands = {
    Command{"texts", "[--language N]",
        "write the language table (built-in texts, then language N of Kesr.lng, counted from 0;\n"
        "      default: its DefaultLanguage) as one [LANG] section in Windows-1252",
        &runTexts},
    Command{"info", "SAVE", "check and open a save as the editor does, and print its six summary lines", &runInfo},
    Command{"resave", "SAVE [-o OUT]",
        "open a save and save it again as the editor does (in place, with a backup, or to OUT)", &runResave},
    Command{"export", "SAVE OUT.kse", "export the leaders and civilizations of a save into an exchange file",
        &runExport},
    Command{"import", "SAVE IN.kse [--leaders] [--civilizations] [--abilities] [--research] [-o OUT]",
        "import parts of an exchange file into a save (all four when none is named), then save it", &runImport},
    Command{"slots", "FOLDER", "list the ten save slots of a game folder as the chooser shows them", &runSlots},
#ifdef KESR_CLI_MAP
    Command{"map", "SAVE OUT.png [--names] [--highlight PLAYER|all] [--scale N]",
        "draw the galaxy map of a save as a picture, N times as large (1 to 8)", &runMap},
#endif
};

void printUsage(std::FILE* out)
{
    std::fprintf(out, "usage: kesr-cli COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const Command& command : commands())
        std::fprintf(out, "  %.*s %.*s\n      %.*s\n", static_cast<int>(command.name.size()), command.name.data(),
            static_cast<int>(command.synopsis.size()), command.synopsis.data(),
            static_cast<int>(command.summary.size()), command.summary.data());
}

// The folder of the running executable; files such as Kesr.lng live beside it.
std::string programFolder(const char* argv0)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return (self.parent_path() / "").string();
    return programPathsFor(argv0 ? argv0 : "").folder;
}

} // namespace

std::span<const Command> commands()
{
    return kCommands;
}

} // namespace kesr::cli

int main(int argc, char* argv[])
{
    using namespace kesr::cli;
    if (argc < 2) {
        printUsage(stderr);
        return kExitUsage;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return kExitOk;
    }
    const std::vector<std::string_view> args(argv + 2, argv + argc);
    const std::string folder = programFolder(argv[0]);
    const Environment env{folder};
    for (const Command& command : commands()) {
        if (command.name == name)
            return command.run(env, args);
    }
    std::fprintf(stderr, "kesr-cli: unknown command '%s'\n\n", argv[1]);
    printUsage(stderr);
    return kExitUsage;
}
