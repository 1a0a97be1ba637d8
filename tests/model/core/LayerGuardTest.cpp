// The windows of the pages reach the image only through the operations of the
// model: no page source includes a record header, the byte readers or the record tables.
// The model itself is layered: each folder includes only the folders below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include "TestPaths.h"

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
    return name == "Bytes.h" || name == "RecordTables.h" || (name.size() > 8 && name.ends_with("Record.h"));
}

TEST(LayerGuard, ForbiddenHeadersAreRecognised)
{
    const struct {
        const char* line;
        bool forbidden;
    } cases[] = {
        {"#include \"records/ShipRecord.h\"", true},
        {"  #  include <core/Bytes.h>", true},
        {"#include \"records/RecordTables.h\"", true},
        {"#include \"records/ImageRecord.h\"", true},
        {"#include \"records/Record.h\"", false}, // descriptors only; a page names no field with them
        {"#include \"civilizations/CivilizationOps.h\"", false},
        {"// #include \"records/ShipRecord.h\" in a comment is not an include line", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forbidden(includedHeader(c.line)), c.forbidden) << c.line;
}

TEST(LayerGuard, NoPageWindowIncludesRecordsOrBytes)
{
    const fs::path pages = kesr::test::sourceDir() / "gui" / "pages";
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
                offences.push_back(
                    entry.path().lexically_relative(pages).string() + ":" + std::to_string(n) + ": " + line);
    }
    EXPECT_GT(scanned, 0) << "no page source found under " << pages;
    for (const std::string& offence : offences)
        ADD_FAILURE() << offence;
}

// ---- the model's layers

const std::set<std::string> kSubjects
    = {"civilizations", "colonies", "diplomacy", "galaxy", "leaders", "planets", "research", "ships"};

// The headers through which one subject may use another: named operations that
// keep references whole across subjects. What several subjects read or show
// belongs in records/ or map/; a new entry here is a design decision, not a
// convenience.
const std::set<std::string> kCrossSubjectOperations = {
    "leaders/LeaderRefs.h", // back references to leaders when a record goes
    "colonies/ColonyOps.h", // the colony of a planet; deleting a colony with what names it
};

// Which model folders a file in `folder` may include.
bool mayInclude(const std::string& folder, const std::string& header)
{
    const std::string target = header.substr(0, header.find('/'));
    if (target == folder || folder == "hub")
        return true;
    static const std::map<std::string, std::set<std::string>> below = {
        {"core", {}},
        {"records", {"core"}},
        {"map", {"core", "records"}},
        {"script", {"core", "records"}},
    };
    if (const auto it = below.find(folder); it != below.end())
        return it->second.count(target) > 0;
    if (kSubjects.count(folder)) {
        static const std::set<std::string> shared = {"core", "records", "map", "script"};
        return shared.count(target) > 0 || kCrossSubjectOperations.count(header) > 0;
    }
    return false;
}

TEST(LayerGuard, LayerRulesReadAsIntended)
{
    const struct {
        const char* folder;
        const char* header;
        bool allowed;
    } cases[] = {
        {"core", "core/Format.h", true},
        {"core", "records/ImageRecord.h", false},
        {"records", "core/SaveImage.h", true},
        {"records", "galaxy/GalaxyOps.h", false},
        {"map", "records/StarRecord.h", true},
        {"map", "galaxy/GalaxyOps.h", false},
        {"script", "planets/PlanetScript.h", false},
        {"planets", "map/MapScene.h", true},
        {"planets", "colonies/ColonyOps.h", true},
        {"leaders", "civilizations/CivilizationOps.h", false},
        {"hub", "ships/ShipScript.h", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mayInclude(c.folder, c.header), c.allowed) << c.folder << " -> " << c.header;
}

TEST(LayerGuard, EveryModelFolderIncludesOnlyTheLayersBelowIt)
{
    const fs::path model = kesr::test::sourceDir() / "model";
    ASSERT_TRUE(fs::is_directory(model)) << model;
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(model))
        if (entry.is_directory())
            folders.insert(entry.path().filename().string());
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(model)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const fs::path relative = entry.path().lexically_relative(model);
        const std::string folder = relative.begin()->string();
        ++scanned;
        EXPECT_TRUE(folder == "core" || folder == "records" || folder == "map" || folder == "script" || folder == "hub"
            || kSubjects.count(folder))
            << relative.string() << " lies in a folder the layers do not name";
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string header = includedHeader(line);
            // Only the project's own headers ("..."); <map> is the standard library's.
            if (header.empty() || line.find('"') == std::string::npos
                || !folders.count(header.substr(0, header.find('/'))))
                continue;
            if (!mayInclude(folder, header))
                ADD_FAILURE() << relative.string() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(scanned, 0);
}

TEST(LayerGuard, ThePlatformLayerKnowsNoSubject)
{
    const fs::path ui = kesr::test::sourceDir() / "gui" / "ui";
    ASSERT_TRUE(fs::is_directory(ui)) << ui;
    for (const auto& entry : fs::recursive_directory_iterator(ui)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const std::string header = includedHeader(line);
            if (!header.empty() && kSubjects.count(header.substr(0, header.find('/'))))
                ADD_FAILURE() << entry.path().filename().string() << ":" << n << ": " << line;
        }
    }
}

} // namespace
} // namespace kesr
