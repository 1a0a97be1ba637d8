#include "hub/DemoOffer.h"

#include <system_error>

#include "hub/SlotList.h"

namespace kesr {

namespace fs = std::filesystem;

namespace {

bool holdsSave(const fs::path& folder)
{
    for (int n = 1; n <= kSlotCount; ++n) {
        std::error_code ec;
        if (fs::is_regular_file(slotPath(folder, n), ec))
            return true;
    }
    return false;
}

// Copies the regular files of `from` into a new folder `to`, through a folder
// beside it that is renamed at the end: a copy broken off half-way is never taken
// for the player's own.
bool copyDemo(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    const fs::path partial = fs::path(to).concat(".partial");
    fs::remove_all(partial, ec);
    if (!fs::create_directories(partial, ec) && ec)
        return false;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const fs::path target = partial / entry.path().filename();
        if (!fs::copy_file(entry.path(), target, ec)) {
            fs::remove_all(partial, ec);
            return false;
        }
        // The shipped files are read-only; the player's copy is to be edited.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    }
    if (ec) {
        fs::remove_all(partial, ec);
        return false;
    }
    fs::rename(partial, to, ec);
    if (ec) {
        fs::remove_all(partial, ec);
        return false;
    }
    return true;
}

} // namespace

fs::path shippedDemoFolder(const fs::path& programFolder) { return programFolder / "demo"; }

std::optional<fs::path> demoFolderToOffer(const fs::path& shippedFolder, const fs::path& userFolder)
{
    std::error_code ec;
    if (fs::is_directory(userFolder, ec) && holdsSave(userFolder))
        return userFolder;
    if (!fs::is_directory(shippedFolder, ec) || !holdsSave(shippedFolder))
        return std::nullopt;
    if (!fs::exists(userFolder, ec) && copyDemo(shippedFolder, userFolder))
        return userFolder;
    return shippedFolder;
}

fs::path userDemoFolder(const fs::path& backupsFolder) { return backupsFolder.parent_path() / "demo"; }

} // namespace kesr
