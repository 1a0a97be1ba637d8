// The language file and the character table as the program opens them at start-up
// and on a change of language: the first byte picks what stands at the path of
// Kesr.lng (the rest of the input as the file, a folder, a FIFO, /dev/zero, a loop of
// links); text 0 of the input names the character table, which may be any of these
// too. Every text is then formatted as the windows do, with numbers and a string, so
// that no width or precision a text asks for can hang or exhaust the program.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "hub/EditorState.h"
#include "core/Format.h"
#include "core/LanguageFile.h"

using namespace kesr;
namespace fs = std::filesystem;

namespace {

// A program folder of this process's own, made once.
const fs::path& programFolder()
{
    static const fs::path folder = [] {
        const fs::path f = fs::temp_directory_path() / ("kesr-fuzz-program-" + std::to_string(::getpid()));
        fs::create_directories(f / "tables");
        ::mkfifo((f / "fifo").c_str(), 0644);
        std::error_code ec;
        fs::create_symlink("loop-b", f / "loop-a", ec);
        fs::create_symlink("loop-a", f / "loop-b", ec);
        return f;
    }();
    return folder;
}

void place(const fs::path& at, int kind, std::string_view bytes)
{
    std::error_code ec;
    fs::remove(at, ec);
    const fs::path folder = programFolder();
    switch (kind % 5) {
    case 0: {
        std::ofstream out(at, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        break;
    }
    case 1:
        fs::create_symlink(folder / "tables", at, ec);
        break;
    case 2:
        fs::create_symlink(folder / "fifo", at, ec);
        break;
    case 3:
        fs::create_symlink("/dev/zero", at, ec);
        break;
    default:
        fs::create_symlink(folder / "loop-a", at, ec);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const fs::path folder = programFolder();
    place(folder / "Kesr.lng", data[0], fuzz::textOf(data + 1, size - 1));

    // One editor state for every input: a new one would clear three 208000-byte images
    // each time, which nothing here reads. What start-up and a change of language use
    // starts as in a new state.
    static EditorState state;
    state.texts = LanguageTable();
    state.chars = CharTables();
    state.language = 0;
    state.hubLanguage = 0;
    startUp(state, (folder / "kesr").string());
    fuzz::check(state.languageCount() >= 1, "at least one language");
    for (int n = 0; n < std::min(state.languageCount(), 3); ++n) {
        loadLanguage(state, n);
        // What text 0 names is read as the character table, whatever it is.
        state.chars.load(inProgramFolder(state.paths, state.texts.text(0)));
        for (int k = 0; k < state.texts.size(); k += 1 + k / 64) {
            const std::string& pattern = state.texts.text(k);
            if (pattern.find('%') == std::string::npos)
                continue;
            const std::string out = formatText(pattern,
                {std::int64_t{-35000}, std::int64_t{2147483647}, 1e308, std::string(49, 'x'), std::int64_t{7}});
            // Every conversion gives at most a field of 64 characters and a little.
            fuzz::check(out.size() <= pattern.size() * 128 + 64, "a formatted text stays small");
        }
    }
    return 0;
}
