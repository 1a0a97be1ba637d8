// The windows of the pages reach the image only through the operations of the
// model: no page source includes a record header, the byte readers or the record tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kesr {
namespace {

namespace fs = std::filesystem;

// The header an #include line names, or "" for any other line.
std::string includedHeader(const std::string& line)
{
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::smatch m;
    return std::regex_search(line, m, include) ? m[1].str() : std::string();
}

bool forbidden(const std::string& header)
{
    const std::string name = fs::path(header).filename().string();
    return name == "Bytes.h" || name == "RecordTables.h"
        || (name.size() > 8 && name.ends_with("Record.h"));
}

TEST(LayerGuard, ForbiddenHeadersAreRecognised)
{
    const struct {
        const char* line;
        bool forbidden;
    } cases[] = {
        {"#include \"pages/ships/ShipRecord.h\"", true},
        {"  #  include <core/Bytes.h>", true},
        {"#include \"core/RecordTables.h\"", true},
        {"#include \"core/ImageRecord.h\"", true},
        {"#include \"core/Record.h\"", false},   // descriptors only; a page names no field with them
        {"#include \"pages/civilizations/CivilizationOps.h\"", false},
        {"// #include \"pages/ships/ShipRecord.h\" in a comment is not an include line", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forbidden(includedHeader(c.line)), c.forbidden) << c.line;
}

TEST(LayerGuard, NoPageWindowIncludesRecordsOrBytes)
{
    const fs::path pages = fs::path(KESR_SOURCE_DIR) / "gui" / "pages";
    ASSERT_TRUE(fs::is_directory(pages)) << pages;
    int scanned = 0;
    std::vector<std::string> offences;
    for (const auto& entry : fs::recursive_directory_iterator(pages)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        ++scanned;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (forbidden(includedHeader(line)))
                offences.push_back(entry.path().lexically_relative(pages).string() + ":" + std::to_string(n) + ": " + line);
    }
    EXPECT_GT(scanned, 0) << "no page source found under " << pages;
    for (const std::string& offence : offences)
        ADD_FAILURE() << offence;
}

} // namespace
} // namespace kesr
