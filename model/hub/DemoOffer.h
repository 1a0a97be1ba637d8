#pragma once

#include <filesystem>
#include <optional>

namespace kesr {

// The demo game folder shipped beside the programs (a link into the data folder
// once installed).
std::filesystem::path shippedDemoFolder(const std::filesystem::path& programFolder);

// The folder the chooser lists when it starts without a folder of the player's
// and the current folder holds no save: the player's own copy of the demo game in
// `userFolder`, made from `shippedFolder` the first time (the shipped one may be
// read-only). An existing copy is kept as the player left it. The shipped folder
// itself when no copy can be made; nothing when no demo game is shipped.
std::optional<std::filesystem::path> demoFolderToOffer(
    const std::filesystem::path& shippedFolder, const std::filesystem::path& userFolder);

// The player's copy of the demo game: "demo" in the editor's data folder, beside
// the backups folder ($XDG_DATA_HOME/kesr/demo by default).
std::filesystem::path userDemoFolder(const std::filesystem::path& backupsFolder);

} // namespace kesr
