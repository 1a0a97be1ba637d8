#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace kesr {
namespace {

// The library search paths written into a 64-bit ELF program (its RUNPATH and RPATH
// entries), read from its section headers; nullopt when the file is no such program.
std::optional<std::vector<std::string>> searchPathsOf(std::istream& file)
{
    auto at = [&file](std::size_t offset, auto& out) {
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(reinterpret_cast<char*>(&out), sizeof out);
        return file.gcount() == static_cast<std::streamsize>(sizeof out);
    };
    Elf64_Ehdr header{};
    if (!at(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t n = 0; n < sections.size(); ++n) {
        if (!at(header.e_shoff + n * sizeof(Elf64_Shdr), sections[n]))
            return std::nullopt;
    }
    std::vector<std::string> paths;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        for (std::size_t offset = section.sh_offset; offset + sizeof(Elf64_Dyn) <= section.sh_offset + section.sh_size;
             offset += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            if (!at(offset, entry) || entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH)
                continue;
            std::string& path = paths.emplace_back();
            for (std::size_t byte = strings.sh_offset + entry.d_un.d_val;; ++byte) {
                char c = 0;
                if (!at(byte, c))
                    return std::nullopt;
                if (c == 0)
                    break;
                path += c;
            }
        }
    }
    return paths;
}

// The editor is started in the game's folder: an empty or relative entry in its
// library path would have the loader look there for Qt and the C library.
TEST(LoaderPath, TheEditorSearchesNoFolderRelativeToWhereItIsStarted)
{
    std::ifstream in(test::binaryDir() / "app" / "kesr", std::ios::binary);
    ASSERT_TRUE(in) << "the editor is built with the tests";
    const std::optional<std::vector<std::string>> paths = searchPathsOf(in);
    ASSERT_TRUE(paths);
    for (const std::string& path : *paths) {
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t end = std::min(path.find(':', start), path.size());
            const std::string folder = path.substr(start, end - start);
            EXPECT_TRUE(!folder.empty() && (folder.front() == '/' || folder.starts_with("$ORIGIN")))
                << "\"" << folder << "\" in " << path;
            start = end + 1;
        }
    }
}

} // namespace
} // namespace kesr
