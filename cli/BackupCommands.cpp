/*
 * Implements two command-line commands over a save's backups. "backups" prints the numbered list
 * returned by listBackups, newest first, with the path under each row. "restore" finds one entry
 * of that same list by number or by file and hands it to restoreBackup. Both commands open a
 * Session for the state and texts.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "Session.h"
#include "hub/Backups.h"
#include "hub/FileTexts.h"

namespace kesr::cli {

namespace {

// A backup named on the command line: its number in the list (1 the newest) or its file.
std::optional<BackupRow> findBackup(const std::vector<BackupRow>& rows, std::string_view name)
{
    // Only names of digits shorter than six characters count as list numbers, which keeps stoul
    // from overflowing. "3" picks rows[2]. "0", or a number past the end, finds nothing and is not
    // tried as a file name.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos && name.size() < 6) {
        const std::size_t n = std::stoul(std::string(name));
        if (n >= 1 && n <= rows.size())
            return rows[n - 1];
        return std::nullopt;
    }
    const std::filesystem::path wanted(name);
    for (const BackupRow& row : rows) {
        std::error_code ec;
        // A row matches by file name alone or by being the same file on disk. Errors from
        // equivalent go into ec and simply mean no match.
        if (row.file.path.filename() == wanted || std::filesystem::equivalent(row.file.path, wanted, ec))
            return row;
    }
    return std::nullopt;
}

} // namespace

int runBackups(const Environment& env, std::span<const std::string_view> args)
{
    if (args.size() != 1 || args[0].starts_with("-"))
        return usage("backups SAVE");
    Session s(env);
    const auto rows = listBackups(s.state.backups, std::string(args[0]), s.state.chars);
    // A save with no backups is not a failure: the message goes to stderr and the exit code is
    // success.
    if (rows.empty()) {
        s.print(stderr, s.state.texts.text(text::kNoBackups));
        return kExitOk;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BackupRowTexts t = backupRowTexts(rows[i], s.state.texts);
        std::string line = std::to_string(i + 1) + "  " + t.made + "  " + t.name;
        // The star date and money are only printed for backups that can be read.
        if (rows[i].readable())
            line += "  " + t.starDate + "  " + t.money;
        s.print(stdout, line);
        std::printf("   %s\n", rows[i].file.path.string().c_str());
    }
    return kExitOk;
}

int runRestore(const Environment& env, std::span<const std::string_view> args)
{
    if (args.size() != 2 || args[0].starts_with("-"))
        return usage("restore SAVE BACKUP");
    Session s(env);
    const std::filesystem::path save{std::string(args[0])};
    const auto rows = listBackups(s.state.backups, save, s.state.chars);
    // Only a backup of this save: a copy of another save by mistake is refused.
    const auto row = findBackup(rows, args[1]);
    if (!row) {
        std::fprintf(stderr, "kesr-cli restore: %.*s is not a backup of %s (see kesr-cli backups)\n",
            static_cast<int>(args[1].size()), args[1].data(), save.string().c_str());
        return kExitFailure;
    }
    if (auto error = restoreBackup(s.state.backups, save, row->file.path))
        return s.fail(*error);
    std::printf("restored %s\n", row->file.path.string().c_str());
    // A non-empty last backup means the restore first backed up the file it replaced.
    if (!s.state.backups.lastBackup().empty())
        std::printf("the file as it was is backed up as %s\n", s.state.backups.lastBackup().string().c_str());
    return kExitOk;
}

} // namespace kesr::cli
