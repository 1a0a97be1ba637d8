#pragma once

#include <span>
#include <string_view>

namespace kesr::cli {

// Exit codes of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Where the tool finds the files that live beside the program (Kesr.lng ...).
struct Environment {
    std::string_view programFolder; // ends in a separator, or empty for the current folder
    // --force: a save written by someone else since it was read is overwritten (after its backup).
    bool force = false;
};

// One subcommand: its name, its argument synopsis, its help and an example.
// `run` gets the arguments after the command name and returns the exit code.
struct Command {
    std::string_view name;
    std::string_view synopsis;
    std::string_view summary;
    std::string_view example;
    int (*run)(const Environment& env, std::span<const std::string_view> args);
};

// The commands of the tool, in the order the usage text lists them.
std::span<const Command> commands();

// The individual commands.
int runTexts(const Environment& env, std::span<const std::string_view> args);
int runDescriptions(const Environment& env, std::span<const std::string_view> args);
int runInfo(const Environment& env, std::span<const std::string_view> args);
int runResave(const Environment& env, std::span<const std::string_view> args);
int runExport(const Environment& env, std::span<const std::string_view> args);
int runImport(const Environment& env, std::span<const std::string_view> args);
int runSlots(const Environment& env, std::span<const std::string_view> args);
int runEdit(const Environment& env, std::span<const std::string_view> args);
int runGet(const Environment& env, std::span<const std::string_view> args);
int runFields(const Environment& env, std::span<const std::string_view> args);
int runDump(const Environment& env, std::span<const std::string_view> args);
int runDiff(const Environment& env, std::span<const std::string_view> args);
int runCheck(const Environment& env, std::span<const std::string_view> args);
// Built with the toolkit only: the galaxy map needs its fonts.
int runMap(const Environment& env, std::span<const std::string_view> args);
int runBackups(const Environment& env, std::span<const std::string_view> args);
int runRestore(const Environment& env, std::span<const std::string_view> args);
int runFind(const Environment& env, std::span<const std::string_view> args);
int runColonies(const Environment& env, std::span<const std::string_view> args);

} // namespace kesr::cli
