/*
 * The command-line front end: a fixed table of commands, each with its name, synopsis, help text,
 * example and run function, and a `main` that dispatches on the first argument. `main` handles a
 * missing command and the help forms first, then collects the remaining arguments and finds the
 * executable's folder. It moves a `--force` meant for a writing command into the `Environment` and
 * passes both to the first table entry whose name matches. Usage and the lookup both read the
 * table through `commands()`, so an entry added to `kCommands` appears in the help and can be run.
 */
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

// Add a command here: name, arguments, help, an example, function.
constexpr std::array kCommands = {
    Command{"info", "SAVE", "check and open a save as the editor does, and print its six summary lines",
        "kesr-cli info ~/games/kessarine/save1.gam", &runInfo},
    Command{"edit", "SAVE [-o OUT] [--force] [-f SCRIPT]... [COMMAND]...",
        "run commands on a save, in order, and save it as the editor does (in place, with a backup,\n"
        "      or to OUT); when any command fails nothing is written. -f - reads a script from standard\n"
        "      input; `edit --list` lists the commands",
        "kesr-cli edit save1.gam 'set player[0].treasury 50000' 'set player[*:race=5].tax_rate 30'", &runEdit},
    Command{"get", "SAVE TABLE[INDEX].FIELD",
        "print a field of a record (TABLE[*] and TABLE[*:FIELD=VALUE] print many)",
        "kesr-cli get save1.gam 'player[*].civilization_name'", &runGet},
    Command{"fields", "[TABLE]", "list the tables, or the fields of one, with type, range and meaning",
        "kesr-cli fields player", &runFields},
    Command{"dump", "SAVE [--json] [TABLE]...",
        "print every record in use with its named fields (of the tables named, or all), as text or JSON",
        "kesr-cli dump save1.gam --json player ship > save1.json", &runDump},
    Command{"find", "SAVE TEXT [--json]",
        "the records whose name holds TEXT (case and accents aside; #N: the records numbered N), as the\n"
        "      editor's search lists them: subject, number and the record in words",
        "kesr-cli find save1.gam adler", &runFind},
    Command{"colonies", "SAVE [--json]",
        "list every colony as the colonies page does: number, owner, planet, colony or outpost (and\n"
        "      capital), the planet's climate or kind, and the ships its build list names",
        "kesr-cli colonies save1.gam --json", &runColonies},
    Command{"diff", "A B [--json] [--names]",
        "what differs between two saves as the editor opens them, field by field; exit 0 when equal,\n"
        "      1 when not, 2 when a save cannot be read. --names words it as the editor's changes window",
        "kesr-cli diff save1.gam save1-edited.gam --names", &runDiff},
    Command{"check", "SAVE [--json] [--fix [-o OUT] [--force]]",
        "a consistency report: references to records outside their tables or not in use, and counts\n"
        "      that disagree; exit 1 on an error. --fix applies the safe repairs and saves",
        "kesr-cli check save1.gam --fix -o repaired.gam", &runCheck},
    Command{"resave", "SAVE [-o OUT] [--force]",
        "open a save and save it again as the editor does (in place, with a backup, or to OUT)",
        "kesr-cli resave save1.gam -o copy.gam", &runResave},
    Command{"backups", "SAVE",
        "list the backups of a save, newest first: the backup, when it was made, and the name, star date\n"
        "      and money it holds",
        "kesr-cli backups ~/games/kessarine/save1.gam", &runBackups},
    Command{"restore", "SAVE BACKUP",
        "write a backup of the save (its number in the list of `backups`, 1 the newest, or its file) back\n"
        "      over the save; the save as it is now is backed up first, so a restore can be undone",
        "kesr-cli restore save1.gam 2", &runRestore},
    Command{"export", "SAVE OUT.kse [--force]",
        "export the leaders and civilizations of a save into an exchange file (--force: also over an\n"
        "      existing file that is no exchange file)",
        "kesr-cli export save1.gam empire.kse", &runExport},
    Command{"import", "SAVE IN.kse [--leaders] [--civilizations] [--abilities] [--research] [-o OUT] [--force]",
        "import parts of an exchange file into a save (all four when none is named), then save it",
        "kesr-cli import save2.gam empire.kse --leaders -o save3.gam", &runImport},
    Command{"slots", "FOLDER", "list the ten save slots of a game folder as the chooser shows them",
        "kesr-cli slots ~/games/kessarine", &runSlots},
    Command{"texts", "[--language N]",
        "write the language table (built-in texts, then language N of Kesr.lng, counted from 0;\n"
        "      default: its DefaultLanguage) as one [LANG] section in Windows-1252",
        "kesr-cli texts --language 1 > english.lng", &runTexts},
    Command{"descriptions", "[--language N]",
        "write the descriptions of abilities, technologies and leader skills that the pages show in\n"
        "      language N (from the description file it names beside the program; default as for texts),\n"
        "      every key of the three pages in the description file grammar, in Windows-1252",
        "kesr-cli descriptions --language 1 > Kesr_DescEng.lng", &runDescriptions},
#ifdef KESR_CLI_MAP
    Command{"map", "SAVE OUT.png [--names] [--highlight PLAYER|all] [--scale N]",
        "draw the galaxy map of a save as a picture, N times as large (1 to 8)",
        "kesr-cli map save1.gam galaxy.png --names --highlight 0 --scale 2", &runMap},
#endif
};

// Prints the general rules, then three lines per command in table order: name and synopsis, the
// summary, and the example; summaries that span lines carry their own six-blank indent inside the
// string.
void printUsage(std::FILE* out)
{
    std::fprintf(out,
        "usage: kesr-cli COMMAND [ARGUMENTS]\n\n"
        "Refused input prints the editor's message and exits 1, leaving every file untouched;\n"
        "a usage error exits 2. A save is written atomically, and the file it replaces is\n"
        "backed up first to $XDG_DATA_HOME/kesr/backups (see `backups`). A save that changed\n"
        "on disk since it was read (the game autosaved) is not overwritten: the command exits 1;\n"
        "--force after edit, import, resave or check overwrites it, after its backup.\n"
        "An existing -o OUT that is no save (or an export target that is no exchange file) is\n"
        "not overwritten without --force; a folder, device or pipe never. Writers of one save\n"
        "take turns: of two that read the same save, the second to write finds it changed.\n\n"
        "commands:\n");
    // Each field is printed with `%.*s` and its own size, so none needs to end in a NUL.
    for (const Command& command : commands())
        std::fprintf(out, "  %.*s %.*s\n      %.*s\n      e.g. %.*s\n", static_cast<int>(command.name.size()),
            command.name.data(), static_cast<int>(command.synopsis.size()), command.synopsis.data(),
            static_cast<int>(command.summary.size()), command.summary.data(), static_cast<int>(command.example.size()),
            command.example.data());
}

// The folder of the running executable; files such as Kesr.lng live beside it.
std::string programFolder(const char* argv0)
{
    // The error-code overload reports a missing or unreadable /proc through `error` instead of
    // throwing, which lets the `argv[0]` fallback run.
    std::error_code error;
    // On Linux this link names the running executable with symlinks resolved, whatever the current
    // directory or the way the program was started.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return (self.parent_path() / "").string();
    // A null `argv[0]` is turned into an empty string before `programPathsFor` sees it.
    return programPathsFor(argv0 ? argv0 : "").folder;
}

} // namespace

// `kCommands` is a namespace-level constexpr array, so the span stays valid for the whole run.
std::span<const Command> commands() { return kCommands; }

} // namespace kesr::cli

int main(int argc, char* argv[])
{
    using namespace kesr::cli;
    // With no command at all, the help goes to standard error and the exit code marks a usage
    // error.
    if (argc < 2) {
        printUsage(stderr);
        return kExitUsage;
    }
    const std::string_view name = argv[1];
    // The help forms are a request, not a mistake: the help goes to standard output and the exit
    // is success.
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return kExitOk;
    }
    // The views point into `argv`, which outlives every command run from `main`.
    std::vector<std::string_view> args(argv + 2, argv + argc);
    // `folder` stays in scope until the command returns, so `env` may refer to its text.
    const std::string folder = programFolder(argv[0]);
    Environment env{folder};
    // --force belongs to the commands that write a file; elsewhere it stays a usage error.
    if (name == "edit" || name == "import" || name == "resave" || name == "check" || name == "export") {
        // Only the first matching `--force` is taken out; a second one stays in `args`, where the
        // command meets it as an unknown argument.
        for (std::size_t i = 0; i < args.size(); ++i) {
            // An argument right after `-o` or `-f` is that option's value, so `-o --force` names
            // an output file called "--force" instead of setting the flag.
            const bool isValue = i > 0 && (args[i - 1] == "-o" || args[i - 1] == "-f");
            if (args[i] == "--force" && !isValue) {
                env.force = true;
                // Erasing shifts the later arguments down one place; the loop stops here, so no
                // index is skipped.
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    // The first entry with a matching name wins; without `KESR_CLI_MAP` there is no "map" entry,
    // so that name is reported as unknown.
    for (const Command& command : commands()) {
        if (command.name == name)
            return command.run(env, args);
    }
    // `argv[1]` is printed instead of `name` because `%s` needs the NUL-terminated original.
    std::fprintf(stderr, "kesr-cli: unknown command '%s'\n\n", argv[1]);
    printUsage(stderr);
    return kExitUsage;
}
