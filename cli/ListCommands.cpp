/*
 * Implements the find and colonies subcommands. Both open a save through a Session, read from the
 * opened state and print either aligned text lines or a JSON array. Names stored in the save are
 * Windows-1252 and are converted to UTF-8 for output. The search text is converted the other way
 * before matching. --json may stand anywhere among the arguments.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "Session.h"
#include "core/Cp1252.h"
#include "core/TextIds.h"
#include "hub/Search.h"
#include "colonies/ColonyList.h"

namespace kesr::cli {

namespace {

using nlohmann::ordered_json;

// Removes only the first occurrence of the flag. A repeated flag stays behind and then fails the
// caller's argument count; for example, "find s x --json --json" is a usage error.
bool takeFlag(std::vector<std::string_view>& args, std::string_view flag)
{
    const auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

} // namespace

int runFind(const Environment& env, std::span<const std::string_view> argSpan)
{
    constexpr std::string_view kSynopsis = "find SAVE TEXT [--json]";
    // The arguments are copied because the span is read-only and the flag has to be removed.
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    const bool asJson = takeFlag(args, "--json");
    // Only the save name is refused when it starts with '-'; the search text may start with one.
    if (args.size() != 2 || args[0].starts_with("-"))
        return usage(kSynopsis);
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    // The text is converted to Windows-1252 so that it compares with the save's own encoding.
    const std::vector<search::Hit> hits
        = search::find(s.state.image, s.state.texts, s.state.chars, utf8ToCp1252(args[1]));
    if (asJson) {
        ordered_json out = ordered_json::array();
        for (const search::Hit& hit : hits)
            out.push_back({{"subject", subjectWord(hit.record.subject)}, {"index", hit.record.index},
                {"text", cp1252ToUtf8(hit.text)}});
        // One tab per nesting level.
        std::printf("%s\n", out.dump(1, '\t').c_str());
    } else {
        for (const search::Hit& hit : hits) {
            const std::string_view word = subjectWord(hit.record.subject);
            // The subject word is padded to 12 columns and the index to 3.
            std::printf("%-12.*s %3d  %s\n", static_cast<int>(word.size()), word.data(), hit.record.index,
                cp1252ToUtf8(hit.text).c_str());
        }
    }
    return kExitOk;
}

int runColonies(const Environment& env, std::span<const std::string_view> argSpan)
{
    constexpr std::string_view kSynopsis = "colonies SAVE [--json]";
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    const bool asJson = takeFlag(args, "--json");
    if (args.size() != 1 || args[0].starts_with("-"))
        return usage(kSynopsis);
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    const LanguageTable& texts = s.state.texts;
    const std::vector<colonies::ColonyRow> rows = colonies::colonyRows(s.state.image);
    // The planet's climate on a planet proper, else its kind, as the page shows it.
    const auto what = [&](const colonies::ColonyRow& r) {
        // A negative climate marks a planet with no climate, and its kind is shown instead.
        return r.climate >= 0
            ? texts.text(textFor(search::text::kClimateTexts, 10, r.climate, 0))
            : texts.text(textFor(search::text::kKindTexts, 4, r.planetKind, search::text::kKindTexts));
    };
    if (asJson) {
        ordered_json out = ordered_json::array();
        for (const colonies::ColonyRow& r : rows) {
            ordered_json ships = ordered_json::array();
            // ships and shipNames are paired by position.
            for (std::size_t i = 0; i < r.ships.size(); ++i)
                ships.push_back({{"index", r.ships[i]}, {"name", cp1252ToUtf8(r.shipNames[i])}});
            out.push_back({{"colony", r.colony}, {"owner", r.owner}, {"owner_name", cp1252ToUtf8(r.ownerName)},
                {"planet", r.planet}, {"planet_name", cp1252ToUtf8(r.planetName)}, {"system", r.star},
                {"system_name", cp1252ToUtf8(r.starName)}, {"outpost", r.outpost}, {"capital", r.capital},
                {"planet_kind", r.planetKind}, {"climate", r.climate}, {"planet_words", cp1252ToUtf8(what(r))},
                {"ships", ships}});
        }
        std::printf("%s\n", out.dump(1, '\t').c_str());
        return kExitOk;
    }
    for (const colonies::ColonyRow& r : rows) {
        std::string line = std::to_string(r.colony);
        // Right-aligns the colony number to 3 columns, so 7 becomes "  7". A number of three or
        // more digits is left as it is.
        line.insert(0, line.size() < 3 ? 3 - line.size() : 0, ' ');
        // The line is still Windows-1252 here. s.print converts the whole line at once.
        line += "  " + r.ownerName + "  " + r.planetName + "  "
            + texts.text(r.outpost ? colonies::text::kOutpost : colonies::text::kColony);
        if (r.capital)
            line += " (" + texts.text(colonies::text::kCapital) + ")";
        line += "  " + what(r);
        // The first ship follows two spaces and the rest follow commas.
        for (std::size_t i = 0; i < r.shipNames.size(); ++i)
            line += (i == 0 ? "  " : ", ") + r.shipNames[i];
        s.print(stdout, line);
    }
    return kExitOk;
}

} // namespace kesr::cli
