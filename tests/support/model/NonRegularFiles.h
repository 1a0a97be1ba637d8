#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "TempDir.h"

namespace kesr::test {

// Files a user can name that are no regular files: a folder, a FIFO, /dev/zero, a
// device node (as root), a socket, a loop of links. Whatever reads or writes them
// must come back at once with a refusal: no hang on a FIFO, no endless read of
// /dev/zero, no exception from a folder, no device replaced by a file.
struct SpecialFile {
    const char* what;
    std::function<std::optional<std::filesystem::path>(const TempDir&)> make; // none when it cannot be made here
};
const std::vector<SpecialFile>& specialFiles();

// Runs `check` on every file that is not a regular file that can be made here (in a folder of its
// own), each within a second.
void forEachSpecialFile(const std::function<void(const std::filesystem::path&)>& check);

} // namespace kesr::test
