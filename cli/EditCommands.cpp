/*
 * Implements the edit, get and fields subcommands on top of the script registry and runner. edit
 * collects command lines from -f scripts (a file, a pipe or standard input) and from plain
 * arguments, keeping them in the order given, before it opens the save through a Session. It then
 * runs every line against the opened image and saves only when the run succeeded and either -o was
 * given or the state has unsaved changes. get wraps its one path in a quoted "get" line, runs it
 * the same way and never saves. fields and edit --list print what the registry describes and open
 * no save.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "Session.h"
#include "hub/Commands.h"
#include "hub/Hub.h"
#include "script/Registry.h"
#include "script/Runner.h"

namespace kesr::cli {

namespace {

// Printed for every usage error of edit, including a missing value after -o or -f, a second -o and
// an unknown dash word.
constexpr std::string_view kEditSynopsis = "edit SAVE [-o OUT] [-f SCRIPT|-]... [COMMAND]...   or   edit --list";

// A script larger than this is no script of commands.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

// Writes one entry per line with a newline added. edit sends the run's output to stdout and its
// notes to stderr with it.
void printLines(std::FILE* out, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::fprintf(out, "%s\n", line.c_str());
}

// Reads the stream in 64 KiB chunks and checks the size after each append. Reading stops once the
// text passes kMaxScriptBytes, at most one chunk past the limit, and the result is nullopt rather
// than a cut-off script.
std::optional<std::string> readFrom(std::istream& in)
{
    std::string text;
    char buffer[65536];
    // read() is false for the short last chunk, but gcount() > 0 still lets that tail be appended.
    // The loop ends only on a read that yields nothing.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes)
            return std::nullopt;
    }
    // End of input sets eofbit and failbit, which is expected here. Only badbit counts as a read
    // failure.
    if (in.bad())
        return std::nullopt;
    return text;
}

// A script file, or standard input for "-".
std::optional<std::string> readScript(const std::string& path)
{
    // "-" reads standard input to its end.
    if (path == "-")
        return readFrom(std::cin);
    // A pipe is a script too (-f <(generate)); a folder or a device such as /dev/zero is not.
    std::error_code ec;
    // A missing path yields not_found or an error code, and either is refused below.
    const auto type = std::filesystem::status(path, ec).type();
    if (ec || (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo))
        return std::nullopt;
    // Binary mode takes the script byte for byte, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return readFrom(in);
}

// For example, range(0, 99) gives "0..99".
std::string range(std::int64_t min, std::int64_t max) { return std::to_string(min) + ".." + std::to_string(max); }

// `text` broken at '|' into lines of at most `width` characters, indented.
void printWrapped(const std::string& text, int indent, std::size_t width)
{
    std::string line;
    std::size_t start = 0;
    // The loop runs while start <= size so that the last piece is handled. That piece is the text
    // after the final '|', or the whole text when it has no '|'.
    while (start <= text.size()) {
        // find() gives npos after the last '|'; min clamps it to the text's end.
        const std::size_t end = std::min(text.find('|', start), text.size());
        // Each piece keeps its '|' except the last, so the printed lines put together read as the
        // original. For "a|bb|c" the pieces are "a|", "bb|" and "c".
        const std::string piece = text.substr(start, end - start) + (end < text.size() ? "|" : "");
        // A line is broken only when it already holds something, so a single piece wider than
        // width is printed whole. With width 4, "a|" plus "bb|" would be 5, so "a|" is printed;
        // "bb|" plus "c" is 4 and stays on one line.
        if (!line.empty() && line.size() + piece.size() > width) {
            std::printf("%*s%s\n", indent, "", line.c_str());
            line.clear();
        }
        line += piece;
        // When end is the text's size, start becomes size + 1 and the loop stops.
        start = end + 1;
    }
    if (!line.empty())
        std::printf("%*s%s\n", indent, "", line.c_str());
}

void printList()
{
    std::printf("commands of kesr-cli edit (one a line in a script, or each one quoted argument):\n\n");
    const struct {
        const char* usage;
        const char* summary;
    } builtIns[] = {
        {"set TABLE[INDEX].FIELD VALUE", "store a value as the page stores it (see: kesr-cli fields)"},
        {"get TABLE[INDEX].FIELD", "print a value"},
        {"    TABLE[*].FIELD", "every record in use"},
        {"    TABLE[*:FIELD=VALUE,FIELD!=VALUE].FIELD", "the records in use whose fields match"},
        {"seed N", "set the program's random generator (it starts at 1, as in the editor)"},
        {"answer yes|no|cancel|ok ...", "answer the questions the next commands ask, in order"},
        {"# ...", "a comment"},
    };
    for (const auto& b : builtIns)
        std::printf("  %-40s %s\n", b.usage, b.summary);
    const auto& ops = script::registry().operations();
    // The heading appears only when the registry has operations.
    if (!ops.empty())
        std::printf("\noperations of the pages (a --flag may also be written without its dashes):\n\n");
    for (const script::Operation& op : ops) {
        const std::string use = script::usage(op);
        // A usage wider than the 40-character column goes on its own line, and the summary follows
        // on the next line at the column.
        if (use.size() > 40)
            std::printf("  %s\n  %-40s %s\n", use.c_str(), "", op.summary.c_str());
        else
            std::printf("  %-40s %s\n", use.c_str(), op.summary.c_str());
        for (const script::Param& p : op.params) {
            const std::string what = script::describe(p);
            // A short description is printed only when the parameter has a meaning; a long one is
            // always printed, on lines of its own.
            if (what.size() >= 36) {
                // A long set of words gets lines of its own.
                std::printf("      %s\n", p.meaning.empty() ? p.name.c_str() : (p.name + ": " + p.meaning).c_str());
                // Takes what follows the first ':' or '=' found after the name's length, with
                // leading spaces skipped. This relies on describe() putting the name first.
                const std::size_t values = what.find_first_not_of(" ", what.find_first_of(":=", p.name.size()) + 1);
                printWrapped(what.substr(values), 8, 100);
                continue;
            }
            if (!p.meaning.empty())
                std::printf("      %-36s %s\n", what.c_str(), p.meaning.c_str());
        }
    }
}

std::string typeText(const script::FieldAccess& f)
{
    // Text and byte fields show their maximum length, for example "text(20)". Any other type shows
    // its range min..max.
    if (f.type == script::ValueType::Text)
        return "text(" + std::to_string(f.max) + ")";
    if (f.type == script::ValueType::Bytes)
        return "bytes(" + std::to_string(f.max) + ")";
    return range(f.min, f.max);
}

// "set" with the field's way of storing, or "read-only".
std::string accessText(const script::FieldAccess& f)
{
    if (!f.set)
        return "read-only";
    return f.clamps ? "set, clamps" : "set";
}

} // namespace

int runEdit(const Environment& env, std::span<const std::string_view> args)
{
    // --list counts only as the sole argument. "edit --list x" falls through to the usage check on
    // args[0].
    if (args.size() == 1 && args[0] == "--list") {
        printList();
        return kExitOk;
    }
    if (args.empty())
        return usage(kEditSynopsis);

    // Every script is read before the save is opened: nothing is touched when one is missing.
    std::optional<std::string> out;
    std::vector<script::Line> lines;
    // Plain arguments are numbered from 1, so a failing command can be named "argument 2". Script
    // lines carry the script's path or "stdin" as their source.
    int argumentNumber = 0;
    // Starts at 1 because args[0] is the save. Options and commands may be mixed, and the lines
    // keep the order in which they appear.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "-f") {
            if (i + 1 >= args.size())
                return usage(kEditSynopsis);
            // ++i consumes the value, so a value that begins with '-', such as "-" for standard
            // input, is not taken as an option.
            const std::string value(args[++i]);
            // i has already moved to the value, so args[i - 1] is the flag.
            if (args[i - 1] == "-o") {
                // -o may appear only once, while -f may repeat.
                if (out)
                    return usage(kEditSynopsis);
                out = value;
                continue;
            }
            const auto text = readScript(value);
            // Any failure of readScript lands here with exit 1 before the save is opened. That
            // covers no such path, something neither a regular file nor a pipe, a read error, or
            // over the size limit.
            if (!text) {
                std::fprintf(stderr, "kesr-cli edit: cannot read the script %s (no file, or larger than 16 MB)\n",
                    value.c_str());
                return kExitFailure;
            }
            for (script::Line& line : script::splitScript(*text, value == "-" ? "stdin" : value))
                lines.push_back(std::move(line));
            continue;
        }
        // Any other dash word is an unknown option, so a command starting with '-' can be given
        // only through a script.
        if (args[i].starts_with("-"))
            return usage(kEditSynopsis);
        lines.push_back({std::string(args[i]), "argument " + std::to_string(++argumentNumber)});
    }
    // The save name must not be an option, and at least one command is needed. For example, "edit
    // game.sav -o out.sav" alone is a usage error.
    if (args[0].starts_with("-") || lines.empty())
        return usage(kEditSynopsis);

    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    const script::RunResult result = script::runScript(script::registry(), s.state.image, lines, &s.state.texts);
    // Output and notes are printed even when the run fails, before the failure text.
    printLines(stdout, result.output);
    printLines(stderr, result.notes);
    // On failure save() is never reached, so neither the save nor OUT is written.
    if (!result.ok()) {
        std::fprintf(stderr, "%s\nnothing was written\n", result.failure->text().c_str());
        return kExitFailure;
    }
    // With -o the file is written even when nothing changed.
    if (!out && !hasUnsavedChanges(s.state))
        return kExitOk; // nothing changed: no new file, no backup
    return s.save(out);
}

int runGet(const Environment& env, std::span<const std::string_view> args)
{
    if (args.size() != 2)
        return usage("get SAVE TABLE[INDEX].FIELD");
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    // Quotes and backslashes are escaped so the whole path stays one quoted argument. For example,
    // a path holding x"y becomes get "x\"y".
    std::string quoted = "get \"";
    for (char c : args[1]) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    const script::Line line{quoted, "get"};
    SaveImage& image = s.state.image;
    // The single line is run as a one-element span. The image is changed only in memory, and
    // nothing is saved.
    const script::RunResult result = script::runScript(script::registry(), image, std::span(&line, 1), &s.state.texts);
    if (!result.ok()) {
        // Only the failure's message is printed, not the full text() that edit shows.
        std::fprintf(stderr, "kesr-cli get: %s\n", result.failure->message.c_str());
        return kExitFailure;
    }
    printLines(stdout, result.output);
    return kExitOk;
}

int runFields(const Environment&, std::span<const std::string_view> args)
{
    if (args.size() > 1)
        return usage("fields [TABLE]");
    const script::Registry& registry = script::registry();
    // Capacities are taken from a default-constructed image, so the index ranges shown do not
    // depend on any save.
    const SaveImage empty;
    if (args.empty()) {
        for (const script::Table& t : registry.tables())
            std::printf("%-10s %-48s %3zu fields, indices 0..%d\n", t.name.c_str(), t.meaning.c_str(), t.fields.size(),
                t.capacity(empty) - 1);
        return kExitOk;
    }
    const script::Table* t = registry.table(args[0]);
    // An unknown table exits with the usage code 2, not with 1.
    if (!t) {
        std::fprintf(
            stderr, "kesr-cli fields: unknown table '%.*s'\n", static_cast<int>(args[0].size()), args[0].data());
        return kExitUsage;
    }
    std::printf("%s[0..%d]: %s\n", t->name.c_str(), t->capacity(empty) - 1, t->meaning.c_str());
    for (const script::FieldAccess& f : t->fields) {
        // An array field shows its element count, so a field x with count 4 is listed as "x[4]".
        const std::string name = f.count > 1 ? f.name + "[" + std::to_string(f.count) + "]" : f.name;
        std::printf(
            "  %-22s %-24s %-12s %s\n", name.c_str(), typeText(f).c_str(), accessText(f).c_str(), f.meaning.c_str());
    }
    return kExitOk;
}

} // namespace kesr::cli
