#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageTable.h"
#include "core/SaveImage.h"
#include "script/Registry.h"

namespace kesr::script {

// One command of a script and where it came from ("edits.txt:3", "argument 2").
struct Line {
    std::string text;
    std::string origin;
};

// The commands of a script file, one a line; `#` starts a comment, blank lines
// are skipped, and each keeps its line number.
std::vector<Line> splitScript(std::string_view text, std::string_view origin);

// `text` for one line of a terminal: control characters (NUL among them) as \xNN,
// cut after `limit` characters with a note of its full length.
std::string printable(std::string_view text, std::size_t limit = 200);

// The first command that failed: where, which command, and why.
struct Failure {
    std::string origin;
    std::string command;
    std::string message;
    std::string text() const; // "edits.txt:3: set player[9].race 2: player 9 is not in use"
};

struct RunResult {
    std::vector<std::string> output; // UTF-8, one line each
    std::vector<std::string> notes;  // UTF-8, one line each
    std::optional<Failure> failure;
    bool ok() const { return !failure; }
};

// Runs the commands in order on a copy of `image`; only when every one succeeds
// does the copy replace `image`. Script text and output are UTF-8; names in the
// image are in its display characters. `texts` words unanswered questions; with
// `ask`, a question the script's answers leave open is asked there instead.
RunResult runScript(const Registry& registry, SaveImage& image, std::span<const Line> lines,
    const LanguageTable* texts = nullptr, Questions* ask = nullptr);

// ---- the pieces of a command, for the tools and tests

// Splits a command into words: blanks separate, "double quotes" keep blanks and
// take \" and \\, and # outside quotes ends the command.
std::vector<std::string> tokenize(std::string_view command);

// TABLE[INDEX].FIELD, TABLE[*].FIELD or TABLE[*:FIELD=VALUE,...].FIELD (or FIELD!=VALUE),
// with an optional [ELEMENT] after the field.
struct Filter {
    std::string field;
    std::optional<int> element;
    std::string value;
    bool negated = false; // FIELD!=VALUE
};

struct Target {
    std::string table;
    std::optional<int> index; // none for *
    std::vector<Filter> filters;
    std::string field;
    std::optional<int> element;
};

Target parseTarget(std::string_view expr); // throws ScriptError

// A whole number of a script: optional sign and digits; none when it is not one.
std::optional<std::int64_t> parseNumber(std::string_view text);

} // namespace kesr::script
