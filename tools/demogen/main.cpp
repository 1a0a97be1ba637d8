// kesr-demogen: writes the demo game folder (save1.gam .. save4.gam).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "DemoGame.h"

namespace {

// Prints the synopsis and returns 2, the exit code for any bad command line; a failed write
// returns 1 instead.
int usage()
{
    std::fputs("usage: kesr-demogen <out-folder> [--seed N]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    std::uint32_t seed = kesr::demo::kDefaultSeed;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed") {
            if (++i >= argc)
                return usage();
            const std::string_view value = argv[i];
            // The whole value must parse as an unsigned 32-bit number: "12x" stops short of the
            // end, and "-1" or "5000000000" set an error, so each ends in usage.
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size())
                return usage();
        } else if (folder.empty() && !arg.starts_with("-")) {
            // Only the first argument that is not a flag becomes the folder; a second one falls
            // through to usage.
            folder = arg;
        } else {
            return usage();
        }
    }
    if (folder.empty())
        return usage();
    const std::string error = kesr::demo::writeDemoFolder(folder, seed);
    if (!error.empty()) {
        std::fprintf(stderr, "kesr-demogen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
