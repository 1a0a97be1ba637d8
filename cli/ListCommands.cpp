#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Commands.h"
#include "Session.h"
#include "core/Cp1252.h"
#include "hub/Search.h"

namespace kesr::cli {

namespace {

using nlohmann::ordered_json;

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
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    const bool asJson = takeFlag(args, "--json");
    if (args.size() != 2 || args[0].starts_with("-"))
        return usage(kSynopsis);
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    const std::vector<search::Hit> hits
        = search::find(s.state.image, s.state.texts, s.state.chars, utf8ToCp1252(args[1]));
    if (asJson) {
        ordered_json out = ordered_json::array();
        for (const search::Hit& hit : hits)
            out.push_back({{"subject", subjectWord(hit.record.subject)}, {"index", hit.record.index},
                {"text", cp1252ToUtf8(hit.text)}});
        std::printf("%s\n", out.dump(1, '\t').c_str());
    } else {
        for (const search::Hit& hit : hits) {
            const std::string_view word = subjectWord(hit.record.subject);
            std::printf("%-12.*s %3d  %s\n", static_cast<int>(word.size()), word.data(), hit.record.index,
                cp1252ToUtf8(hit.text).c_str());
        }
    }
    return kExitOk;
}

} // namespace kesr::cli
