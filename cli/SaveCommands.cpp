/*
 * Defines Session, which wraps the editor state, and the save-level commands info, resave, export,
 * import and slots, together with the shared usage and takeOutput helpers. A Session starts the
 * editor state from the program folder. open() reads the file and then runs the hub's opening
 * step. save() writes to the file's path or to OUT and passes --force on. fail() prints a
 * language-table message and returns exit 1. Most commands follow open, act, then save or print.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "Session.h"
#include "core/Cp1252.h"
#include "core/Format.h"
#include "hub/FileTexts.h"
#include "hub/Summary.h"

namespace kesr::cli {

Session::Session(const Environment& env)
    : force(env.force)
{
    // programFolder ends in a separator or is empty, so "/opt/k/" gives "/opt/k/kesr-cli".
    startUp(state, std::string(env.programFolder) + "kesr-cli");
}

void Session::print(std::FILE* out, std::string_view cp1252) const
{
    const std::string text = cp1252ToUtf8(cp1252);
    std::fprintf(out, "%s\n", text.c_str());
}

int Session::fail(const Message& m) const
{
    print(stderr, m.text(state.texts));
    return kExitFailure;
}

// Returns nullopt on success and 1 on failure. The hub step runs only after the file was read.
std::optional<int> Session::open(std::string_view file)
{
    if (auto error = openSaveFile(state, std::string(file)))
        return fail(*error);
    openInHub(state);
    return std::nullopt;
}

int Session::save(const std::optional<std::string>& out)
{
    // OUT replaces the state's file path, so the write goes there.
    if (out)
        state.filePath = *out;
    const SaveReport report = writeImage(state, force, force);
    // A file changed on disk, or a target that is no save, gets an extra hint about --force. Any
    // other message fails plainly, and no message means exit 0.
    if (report.status == SaveStatus::ChangedOnDisk || (report.message && report.message->textId == text::kNotASave)) {
        fail(*report.message);
        std::fprintf(stderr, "kesr-cli: --force overwrites it; a backup of it is made first\n");
        return kExitFailure;
    }
    return report.message ? fail(*report.message) : kExitOk;
}

int usage(std::string_view synopsis)
{
    std::fprintf(stderr, "usage: kesr-cli %.*s\n", static_cast<int>(synopsis.size()), synopsis.data());
    return kExitUsage;
}

// Only the first -o is taken and both words are removed. A second -o stays in args and fails the
// caller's later checks. With no -o it returns true and leaves out untouched.
bool takeOutput(std::vector<std::string_view>& args, std::optional<std::string>& out)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "-o")
            continue;
        if (i + 1 >= args.size())
            return false;
        out = std::string(args[i + 1]);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

int runInfo(const Environment& env, std::span<const std::string_view> args)
{
    if (args.size() != 1)
        return usage("info SAVE");
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    for (const std::string& line : summaryLines(summarize(s.state.image), s.state.texts))
        s.print(stdout, line);
    return kExitOk;
}

int runResave(const Environment& env, std::span<const std::string_view> argSpan)
{
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    std::optional<std::string> out;
    if (!takeOutput(args, out) || args.size() != 1)
        return usage("resave SAVE [-o OUT]");
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    return s.save(out);
}

int runExport(const Environment& env, std::span<const std::string_view> args)
{
    if (args.size() != 2)
        return usage("export SAVE OUT.kse [--force]");
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    if (auto error = exportTo(s.state, std::string(args[1]), env.force)) {
        s.fail(*error);
        // The --force hint is shown only when the target is no exchange file.
        if (error->textId == text::kNotAnExchangeFile)
            std::fprintf(stderr, "kesr-cli: --force overwrites it; a backup of it is made first\n");
        return kExitFailure;
    }
    return kExitOk;
}

int runImport(const Environment& env, std::span<const std::string_view> argSpan)
{
    constexpr std::string_view kSynopsis
        = "import SAVE IN.kse [--leaders] [--civilizations] [--abilities] [--research] [-o OUT]";
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    std::optional<std::string> out;
    if (!takeOutput(args, out))
        return usage(kSynopsis);
    // Everything starts false so that any named flag can be seen; naming none resets below.
    ImportChoice choice{false, false, false, false};
    std::vector<std::string_view> files;
    for (std::string_view a : args) {
        if (a == "--leaders")
            choice.leaders = true;
        else if (a == "--civilizations")
            choice.civilizations = true;
        else if (a == "--abilities")
            choice.abilities = true;
        else if (a == "--research")
            choice.research = true;
        else if (a.starts_with("-"))
            return usage(kSynopsis);
        else
            files.push_back(a);
    }
    // Exactly the save and the exchange file must remain.
    if (files.size() != 2)
        return usage(kSynopsis);
    // Naming no part imports all four, as the dialog starts.
    if (!choice.leaders && !choice.civilizations && !choice.abilities && !choice.research)
        choice = ImportChoice{};
    Session s(env);
    if (auto code = s.open(files[0]))
        return *code;
    // A failed import returns before save(), so nothing is written.
    if (auto error = importFrom(s.state, std::string(files[1]), choice))
        return s.fail(*error);
    return s.save(out);
}

int runSlots(const Environment& env, std::span<const std::string_view> args)
{
    if (args.size() != 1)
        return usage("slots FOLDER");
    Session s(env);
    // No save is opened; the folder is read with the state's character table.
    const auto slots = readSlots(std::string(args[0]), s.state.chars);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotRowTexts row = slotRowTexts(slots[i], static_cast<int>(i), s.state.texts);
        std::string line = row.number + " " + row.name;
        // An empty slot prints only its number and name.
        if (!slots[i].empty())
            line += "  " + row.starDate + "  " + row.money;
        s.print(stdout, line);
    }
    return kExitOk;
}

} // namespace kesr::cli
