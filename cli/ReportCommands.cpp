/*
 * Implements the dump, diff and check subcommands. dump prints every field of the records of the
 * named tables, either as "name = values" lines or as JSON grouped by table. diff opens two saves,
 * compares their images through the script registry and reports records, fields and unnamed bytes
 * that differ, with diff(1)-style exit codes. check inspects the file as read, without the hub's
 * opening step, and with --fix repairs it and saves. The helpers render a script::Value, which is
 * a 64-bit number or a Windows-1252 string, as UTF-8 text or JSON.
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
#include "hub/Commands.h"
#include "records/ImageOps.h"
#include "hub/Changes.h"
#include "hub/Check.h"
#include "script/Compare.h"

namespace kesr::cli {

namespace {

using nlohmann::ordered_json;

std::string text(const script::Value& v)
{
    // Anything that is not a number is read as a string.
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return std::to_string(*n);
    return cp1252ToUtf8(std::get<std::string>(v));
}

ordered_json json(const script::Value& v)
{
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return *n;
    return cp1252ToUtf8(std::get<std::string>(v));
}

ordered_json json(const script::FieldDump& f)
{
    // A single field gives a plain value, and an array field gives a JSON list even when all
    // elements are equal.
    if (f.field->count == 1)
        return json(f.values.front());
    ordered_json list = ordered_json::array();
    for (const script::Value& v : f.values)
        list.push_back(json(v));
    return list;
}

void printJson(const ordered_json& j)
{
    const std::string out = j.dump(1, '\t');
    std::printf("%s\n", out.c_str());
}

// Splits --json off the arguments.
bool takeJson(std::vector<std::string_view>& args)
{
    // Only the first --json is removed; a second one stays and fails the caller's checks.
    const auto it = std::find(args.begin(), args.end(), "--json");
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

} // namespace

int runDump(const Environment& env, std::span<const std::string_view> argSpan)
{
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    const bool asJson = takeJson(args);
    // Every argument is checked for a leading '-', table names included, so an unknown option is a
    // usage error.
    if (args.empty() || std::any_of(args.begin(), args.end(), [](std::string_view a) { return a.starts_with("-"); }))
        return usage("dump SAVE [--json] [TABLE]...");
    const std::vector<std::string> tables(args.begin() + 1, args.end());
    const script::Registry& registry = script::registry();
    // Tables are checked before the save is opened, so a misspelt name costs no file read and
    // exits 2.
    for (const std::string& t : tables) {
        if (!registry.table(t)) {
            std::fprintf(stderr, "kesr-cli dump: unknown table '%s'\n", t.c_str());
            return kExitUsage;
        }
    }
    Session s(env);
    if (auto code = s.open(args[0]))
        return *code;
    const std::vector<script::RecordDump> records = script::dumpRecords(registry, s.state.image, tables);
    if (!asJson) {
        for (const script::RecordDump& r : records) {
            for (const script::FieldDump& f : r.fields) {
                std::string line = script::fieldName(*r.table, r.index, *f.field) + " =";
                for (const script::Value& v : f.values)
                    line += " " + text(v);
                std::printf("%s\n", line.c_str());
            }
        }
        return kExitOk;
    }
    // One key per table that has records, each holding an array of records that begin with
    // "index". ordered_json keeps the dump's order.
    ordered_json out = ordered_json::object();
    for (const script::RecordDump& r : records) {
        ordered_json record = ordered_json::object();
        record["index"] = r.index;
        for (const script::FieldDump& f : r.fields)
            record[f.field->name] = json(f);
        if (!out.contains(r.table->name))
            out[r.table->name] = ordered_json::array();
        out[r.table->name].push_back(std::move(record));
    }
    printJson(out);
    return kExitOk;
}

int runDiff(const Environment& env, std::span<const std::string_view> argSpan)
{
    // As diff(1) does: 0 equal, 1 different, 2 trouble.
    constexpr int kTrouble = 2;
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    const bool asJson = takeJson(args);
    // --names is removed in the same way, first occurrence only.
    const auto namesFlag = std::find(args.begin(), args.end(), "--names");
    const bool names = namesFlag != args.end();
    if (names)
        args.erase(namesFlag);
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-"))
        return usage("diff A B [--json] [--names]");
    Session a(env);
    Session b(env);
    // A failing open prints its message and gives 2 instead of open's 1. Because of
    // short-circuiting, B is not opened when A fails.
    if (a.open(args[0]) || b.open(args[1]))
        return kTrouble;
    const script::Difference d = script::compareImages(script::registry(), a.state.image, b.state.image);
    if (names) {
        // The words of the editor's changes window, in the language of Kesr.lng.
        const LanguageTable& texts = b.state.texts;
        const ChangeList list = describeDifference(d, a.state.image, b.state.image, texts);
        if (asJson) {
            ordered_json out = ordered_json::array();
            for (const ChangeRow& row : list.rows) {
                ordered_json j = {
                    {"where", row.technical}, {"record", cp1252ToUtf8(row.record)}, {"field", cp1252ToUtf8(row.label)}};
                // Only field rows carry before and after values.
                if (row.kind == ChangeRow::Kind::Field) {
                    j["before"] = cp1252ToUtf8(row.beforeText);
                    j["after"] = cp1252ToUtf8(row.afterText);
                }
                out.push_back(std::move(j));
            }
            printJson(out);
        } else {
            for (const ChangeRow& row : list.rows)
                std::printf("%s\n", cp1252ToUtf8(changeLine(row, texts)).c_str());
        }
        // Exit 0 when the images are equal, 1 when they differ, the same rule as below.
        return d.empty() ? kExitOk : kExitFailure;
    }
    if (asJson) {
        ordered_json out = ordered_json::object();
        out["equal"] = d.empty();
        out["records"] = ordered_json::array();
        for (const script::RecordChange& r : d.records)
            out["records"].push_back(
                {{"table", r.table->name}, {"index", r.index}, {"change", r.added ? "added" : "removed"}});
        out["fields"] = ordered_json::array();
        for (const script::FieldChange& f : d.fields)
            out["fields"].push_back({{"field", script::fieldName(*f.table, f.index, *f.field, f.element)},
                {"before", json(f.before)}, {"after", json(f.after)}});
        out["other_bytes"] = ordered_json::array();
        for (const script::ByteRun& r : d.otherBytes)
            out["other_bytes"].push_back({{"offset", r.offset}, {"length", r.length}, {"where", r.where}});
        printJson(out);
    } else {
        for (const script::RecordChange& r : d.records)
            std::printf("%s[%d]: %s\n", r.table->name.c_str(), r.index, r.added ? "added" : "removed");
        for (const script::FieldChange& f : d.fields) {
            const std::string line = script::fieldName(*f.table, f.index, *f.field, f.element) + ": " + text(f.before)
                + " -> " + text(f.after);
            std::printf("%s\n", line.c_str());
        }
        // Bytes no field names yet, summed up per table (--json lists every run).
        std::vector<std::pair<std::string, std::size_t>> perPlace;
        for (const script::ByteRun& r : d.otherBytes) {
            // Runs are grouped by the label before its first '['. For example, runs of 3 and 1
            // bytes whose labels start "T[" print as "T: 4 bytes outside known fields differ".
            // Groups keep the order of their first run.
            const std::size_t cut = r.where.find('[');
            const std::string place
                = cut == std::string::npos ? std::string("outside the tables") : r.where.substr(0, cut);
            auto it = std::find_if(perPlace.begin(), perPlace.end(), [&](const auto& p) { return p.first == place; });
            if (it == perPlace.end())
                perPlace.emplace_back(place, r.length);
            else
                it->second += r.length;
        }
        for (const auto& [place, bytes] : perPlace)
            std::printf("%s: %zu byte%s outside known fields differ\n", place.c_str(), bytes, bytes == 1 ? "" : "s");
    }
    return d.empty() ? kExitOk : kExitFailure;
}

int runCheck(const Environment& env, std::span<const std::string_view> argSpan)
{
    constexpr std::string_view kSynopsis = "check SAVE [--json] [--fix [-o OUT]]";
    std::vector<std::string_view> args(argSpan.begin(), argSpan.end());
    const bool asJson = takeJson(args);
    std::optional<std::string> out;
    // -o OUT is removed first so it does not count as the save. A dangling -o is a usage error.
    if (!takeOutput(args, out))
        return usage(kSynopsis);
    const auto fixFlag = std::find(args.begin(), args.end(), "--fix");
    const bool fix = fixFlag != args.end();
    if (fix)
        args.erase(fixFlag);
    // -o without --fix is a usage error.
    if (args.size() != 1 || args[0].starts_with("-") || (out && !fix))
        return usage(kSynopsis);

    // The file as it is: opening in the hub would already repair some of what the check looks for.
    Session s(env);
    if (auto error = openSaveFile(s.state, std::string(args[0])))
        return s.fail(*error);
    // Names are converted as for display after the raw read.
    convertNames(s.state.image, s.state.chars, ConvertDirection::ToDisplay);
    // This report, taken before any repair, is what gets printed.
    CheckReport report = checkImage(s.state.image);
    std::vector<std::string> repairs;
    if (fix) {
        repairs = repairImage(s.state.image);
        // The file is written when something was repaired or when -o was given, even with no
        // repairs. A failed save returns its code before anything is printed.
        if (!repairs.empty() || out) {
            if (const int code = s.save(out); code != kExitOk)
                return code;
        }
    }
    // Only the check after repairs decides the exit code.
    const CheckReport after = fix ? checkImage(s.state.image) : report;

    auto severity = [](Severity v) { return v == Severity::Error ? "error" : "warning"; };
    auto where = [](const Finding& f) { return f.table + "[" + std::to_string(f.index) + "]." + f.field; };
    if (asJson) {
        ordered_json j = ordered_json::object();
        // These counts are from before the repairs.
        j["errors"] = report.errors();
        j["warnings"] = report.warnings();
        j["findings"] = ordered_json::array();
        for (const Finding& f : report.findings)
            j["findings"].push_back({{"severity", severity(f.severity)}, {"table", f.table}, {"index", f.index},
                {"field", f.field}, {"message", f.message}, {"repairable", f.repairable}});
        if (fix) {
            j["repairs"] = repairs;
            j["errors_after_repairs"] = after.errors();
        }
        printJson(j);
    } else {
        for (const Finding& f : report.findings)
            std::printf("%-7s %s: %s%s\n", severity(f.severity), where(f).c_str(), f.message.c_str(),
                f.repairable && !fix ? " (--fix repairs it)" : "");
        for (const std::string& r : repairs)
            std::printf("repaired: %s\n", r.c_str());
        std::printf("%d error%s, %d warning%s\n", report.errors(), report.errors() == 1 ? "" : "s", report.warnings(),
            report.warnings() == 1 ? "" : "s");
    }
    // Warnings never fail. With --fix, errors can be printed while the exit is 0 once every one
    // was repaired.
    return after.errors() > 0 ? kExitFailure : kExitOk;
}

} // namespace kesr::cli
