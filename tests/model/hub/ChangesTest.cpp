/*
 * Tests the hub's list of changes between two images, checked against the script comparison and
 * worded in German and English. It also tests what is built on that list: taking one changed field
 * over through its setter, undoing a hub step, previewing a script, and running the shipped
 * example scripts. Images come from demo saves prepared as on opening. german() uses a language
 * table as build(2) leaves it, while english() also loads Kesr.lng as language 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "DemoGame.h"
#include "ImageBuilder.h"
#include "ScriptLines.h"
#include "core/Cp1252.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "hub/Changes.h"
#include "hub/Check.h"
#include "hub/Commands.h"
#include "hub/OpenSave.h"
#include "records/ShipRecord.h"
#include "script/Compare.h"

namespace kesr {
namespace {

const std::filesystem::path kLanguageFile = kesr::test::sourceDir() / "resources" / "Kesr.lng";

// Table for two languages with nothing loaded; the tests use it as the German one.
LanguageTable german()
{
    LanguageTable t;
    t.build(2);
    return t;
}

// Loads the English texts from the shipped language file into slot 1; a failed load is marked as a
// test failure, but the table is still returned.
LanguageTable english()
{
    LanguageTable t;
    t.build(2);
    EXPECT_TRUE(t.loadLanguage(kLanguageFile, 1));
    return t;
}

// A demo save prepared the way opening a file prepares it, with default character tables.
SaveImage openedDemo(int slot)
{
    SaveImage image = demo::makeDemoSave(slot);
    prepareOpenedImage(image, CharTables());
    return image;
}

// changeLine returns CP1252 text; converting it to UTF-8 lets the checks write "\xc2\xbb" for »
// and "\xc2\xab" for «.
std::string line(const ChangeRow& row, const LanguageTable& texts) { return cp1252ToUtf8(changeLine(row, texts)); }

// First row with that technical name, or nullptr if there is none.
const ChangeRow* find(const ChangeList& list, const std::string& technical)
{
    for (const ChangeRow& row : list.rows)
        if (row.technical == technical)
            return &row;
    return nullptr;
}

// Edits of several pages, made as `kesr-cli edit` makes them.
SaveImage edited(const SaveImage& image)
{
    SaveImage after = image;
    const script::RunResult r = test::runCommands(after,
        {"set player[0].treasury 5000", "set ship[0].name Adler", "set star[1].name Neuland", "ship remove 1",
            "set diplomacy[0].relation[1] 40"});
    EXPECT_TRUE(r.ok()) << r.failure->text();
    return after;
}

TEST(Changes, ListTheFieldsOfTheComparisonInWordsOfEachLanguage)
{
    const SaveImage before = openedDemo(2);
    const SaveImage after = edited(before);
    // The tool's own comparison is the reference for which rows must appear.
    const script::Difference d = script::compareImages(script::registry(), before, after);
    const LanguageTable de = german();
    const LanguageTable en = english();
    for (const LanguageTable* texts : {&de, &en}) {
        const ChangeList list = listChanges(script::registry(), before, after, *texts);
        // Exactly the fields, records and other bytes the tool reports.
        std::vector<std::string> rowNames;
        std::vector<std::string> diffNames;
        for (const ChangeRow& row : list.rows)
            if (row.kind == ChangeRow::Kind::Field)
                rowNames.push_back(row.technical);
        for (const script::FieldChange& f : d.fields)
            diffNames.push_back(script::fieldName(*f.table, f.index, *f.field, f.element));
        // Field rows come in the comparison's order and carry the same names.
        EXPECT_EQ(rowNames, diffNames);
        // Every row is a field, a record or a run of other bytes; none is missing and none is
        // extra.
        EXPECT_EQ(list.rows.size(), d.fields.size() + d.records.size() + d.otherBytes.size());
        EXPECT_EQ(list.fields, static_cast<int>(d.fields.size()));
        for (const ChangeRow& row : list.rows)
            EXPECT_FALSE(row.label.empty()) << row.technical;
    }

    const ChangeList german = listChanges(script::registry(), before, after, de);
    const ChangeRow* treasury = find(german, "player[0].treasury");
    ASSERT_NE(treasury, nullptr);
    // German writes thousands with a dot (5.000), English with a comma (5,000).
    EXPECT_NE(line(*treasury, de).find(": Schatzkammer "), std::string::npos) << line(*treasury, de);
    EXPECT_NE(line(*treasury, de).find(" -> 5.000 MC"), std::string::npos) << line(*treasury, de);
    // A record is its word, number and name in quotes: "Zivilisation 0 »Name«: Schatzkammer ...".
    EXPECT_EQ(line(*treasury, de).rfind("Zivilisation 0 \xc2\xbb", 0), 0u) << line(*treasury, de);
    EXPECT_NE(line(*treasury, de).find("\xc2\xab: Schatzkammer "), std::string::npos) << line(*treasury, de);
    const ChangeRow* name = find(german, "ship[0].name");
    ASSERT_NE(name, nullptr);
    EXPECT_NE(line(*name, de).find("Name \xc2\xbb"), std::string::npos) << line(*name, de);
    EXPECT_NE(line(*name, de).find("-> \xc2\xbb"
                                   "Adler\xc2\xab"),
        std::string::npos)
        << line(*name, de);
    EXPECT_EQ(line(*name, de).rfind("Raumschiff 0 \xc2\xbb"
                                    "Adler\xc2\xab: Name ",
                  0),
        0u)
        << line(*name, de);
    // The removed ship is a row of kind Removed, worded with "freigegeben".
    const ChangeRow* freed = find(german, "ship[1]");
    ASSERT_NE(freed, nullptr);
    EXPECT_EQ(freed->kind, ChangeRow::Kind::Removed);
    EXPECT_NE(line(*freed, de).find("freigegeben"), std::string::npos);
    // A diplomacy field names the other civilization.
    const ChangeRow* relation = find(german, "diplomacy[0].relation[1]");
    ASSERT_NE(relation, nullptr);
    EXPECT_NE(line(*relation, de).find("Beziehung zu Zivilisation 1 \xc2\xbb"), std::string::npos)
        << line(*relation, de);

    const ChangeList english = listChanges(script::registry(), before, after, en);
    const ChangeRow* treasuryEn = find(english, "player[0].treasury");
    ASSERT_NE(treasuryEn, nullptr);
    EXPECT_EQ(line(*treasuryEn, en).rfind("Civilization 0 \xc2\xbb", 0), 0u) << line(*treasuryEn, en);
    EXPECT_NE(line(*treasuryEn, en).find("\xc2\xab: Treasury "), std::string::npos) << line(*treasuryEn, en);
    EXPECT_NE(line(*treasuryEn, en).find(" -> 5,000 MC"), std::string::npos) << line(*treasuryEn, en);
    // A player and its diplomacy are one record: players 0 and 1 (the relation is set on
    // both sides), ships 0 and 1 and star 1.
    EXPECT_EQ(english.records, 5);
}

TEST(Changes, EveryFieldOfTheScriptTablesHasWordsInBothShippedLanguages)
{
    const LanguageTable de = german();
    const LanguageTable en = english();
    std::set<int> used;
    for (const script::Table& t : script::registry().tables()) {
        for (const script::FieldAccess& f : t.fields) {
            SCOPED_TRACE(t.name + "." + f.name);
            // Each field must map to a non-zero text id that has words in both tables.
            const int id = fieldTextId(t.name, f.name);
            ASSERT_NE(id, 0);
            EXPECT_FALSE(de.text(id).empty());
            EXPECT_FALSE(en.text(id).empty());
            // Rejects a German text that is just the English one with "?" appended.
            EXPECT_NE(de.text(id), en.text(id) + "?");
            used.insert(id);
        }
    }
    // More than 100 distinct ids across all tables.
    EXPECT_GT(used.size(), 100u);
}

TEST(Changes, TakingOverGoesThroughTheSetterAndClampsOrRefuses)
{
    const SaveImage mine = openedDemo(1);
    SaveImage other = mine;
    // A crew with more experience than the ships page accepts (0..500), a ship type
    // no combo offers, and a field no page sets on its own.
    auto ship = record<ShipRecord>(other, 0);
    ASSERT_TRUE(ShipRecord::inUse(other, 0));
    ship.set(ShipRecord::kCrewExperience, 900);
    ship.set(ShipRecord::kReserved96, 7);
    ship.set(ShipRecord::kShipType, 77);
    const ChangeList list = listChanges(script::registry(), mine, other, german());

    const ChangeRow* experience = find(list, "ship[0].crew_experience");
    ASSERT_NE(experience, nullptr);
    ASSERT_TRUE(experience->settable());
    SaveImage image = mine;
    // The 900 is stored clamped to the page's 500, and the result reports both that it was taken
    // and that it was clamped.
    const TakeOverResult clamped = takeOver(script::registry(), image, *experience);
    EXPECT_TRUE(clamped.taken);
    EXPECT_TRUE(clamped.clamped);
    EXPECT_EQ(clamped.stored, script::Value{std::int64_t{500}});
    EXPECT_EQ(record<ShipRecord>(image, 0).get(ShipRecord::kCrewExperience), 500);

    const ChangeRow* reserved = find(list, "ship[0].reserved_96");
    ASSERT_NE(reserved, nullptr);
    // reserved_96 has no setter, so takeOver takes nothing and the image stays equal to mine.
    EXPECT_FALSE(reserved->settable());
    SaveImage untouched = mine;
    EXPECT_FALSE(takeOver(script::registry(), untouched, *reserved).taken);
    EXPECT_TRUE(untouched == mine);

    const ChangeRow* type = find(list, "ship[0].ship_type");
    ASSERT_NE(type, nullptr);
    // Checked only when the registry offers a setter for ship_type; then 77 is refused with a
    // message and the image is left unchanged.
    if (type->settable()) {
        const TakeOverResult refused = takeOver(script::registry(), untouched, *type);
        EXPECT_FALSE(refused.taken);
        EXPECT_FALSE(refused.message.empty());
        EXPECT_TRUE(untouched == mine);
    }
}

TEST(Changes, AHubStepIsTakenBackWhileItsBytesStand)
{
    SaveImage image = openedDemo(1);
    const SaveImage original = image;
    SaveImage result = edited(image);
    // Applies result to image as one step and keeps the changed byte runs.
    const HubStep step = applyAsStep(image, result);
    EXPECT_TRUE(image == result);
    ASSERT_TRUE(canUndoStep(image, step));
    SaveImage changedSince = image;
    // Flipping every bit of the first changed byte guarantees it differs from what the step wrote,
    // so the undo must refuse.
    changedSince.data()[step.runs.front().offset] ^= 0xff;
    EXPECT_FALSE(undoStep(changedSince, step));
    // With the bytes as the step left them, undo restores the original, and the same step cannot
    // be undone twice.
    EXPECT_TRUE(undoStep(image, step));
    EXPECT_TRUE(image == original);
    EXPECT_FALSE(canUndoStep(image, step));
}

// Says yes to every question and counts them.
class YesToAll final : public Questions {
public:
    // Counts each question and answers it with Yes.
    Answer ask(const Question&) override
    {
        ++asked;
        return Answer::Yes;
    }
    int asked = 0;
};

TEST(Changes, APreviewChangesNothingAndAsksWhatTheScriptLeavesOpen)
{
    const SaveImage image = openedDemo(4);
    const LanguageTable texts = german();
    const std::vector<script::Line> failing
        = script::splitScript("set player[0].treasury 100\nset player[9].race 2\n", "edits.txt");
    const ScriptPreview failed = previewScript(script::registry(), image, failing, texts);
    ASSERT_FALSE(failed.run.ok());
    // The failure text starts with the file, the line number and the failing line itself.
    EXPECT_EQ(failed.run.failure->text().rfind("edits.txt:2: set player[9].race 2: ", 0), 0u)
        << failed.run.failure->text();
    // Although the first line succeeded, the preview's result is still the unchanged image.
    EXPECT_TRUE(failed.result == image);

    // Removing ships asks first: unanswered, the script fails; with someone to ask, it goes on.
    const std::vector<script::Line> removing = script::splitScript("ship auto all --remove\n", "remove.txt");
    // Without a Questions object the removal cannot be confirmed, and the run fails.
    EXPECT_FALSE(previewScript(script::registry(), image, removing, texts).run.ok());
    YesToAll person;
    const ScriptPreview asked = previewScript(script::registry(), image, removing, texts, &person);
    ASSERT_TRUE(asked.run.ok()) << asked.run.failure->text();
    // One question covers the whole removal, after which the result differs from the image.
    EXPECT_EQ(person.asked, 1);
    EXPECT_FALSE(asked.result == image);
}

// The parameter is a script file name under resources/scripts.
class ExampleScript : public testing::TestWithParam<const char*> { };

TEST_P(ExampleScript, RunsOnEveryDemoSaveAndLeavesItConsistent)
{
    const std::filesystem::path file = kesr::test::sourceDir() / "resources" / "scripts" / GetParam();
    const auto lines = readScriptFile(file);
    ASSERT_TRUE(lines) << file;
    ASSERT_FALSE(lines->empty());
    // Each demo slot from 1 to kSlotCount gets a fresh image.
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SCOPED_TRACE("demo slot " + std::to_string(slot));
        SaveImage image = openedDemo(slot);
        const SaveImage before = image;
        const script::RunResult r = script::runScript(script::registry(), image, *lines);
        ASSERT_TRUE(r.ok()) << r.failure->text();
        // The script must leave no errors for the image check.
        EXPECT_EQ(checkImage(image).errors(), 0);
        // Not every demo save has monsters or damaged ships; every one has money and unseen systems.
        const std::string name = GetParam();
        if (name == "money-for-every-civilization.txt" || name == "reveal-the-galaxy.txt") {
            EXPECT_FALSE(image == before) << "the example changes every demo save";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleScript,
    testing::Values("repair-ships-of-a-civilization.txt", "reveal-the-galaxy.txt", "money-for-every-civilization.txt",
        "remove-all-monsters.txt"));

TEST(Changes, TheExamplesAreFoundBesideTheProgramOrUnderTheDataFolder)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "kesr-examples-test";
    // Clears anything a previous run left behind.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "lib" / "kesr");
    // The program folder is passed with a trailing slash; with no scripts folder anywhere, the
    // result is empty.
    EXPECT_FALSE(exampleScriptFolder((root / "lib" / "kesr").string() + "/"));
    std::filesystem::create_directories(root / "share" / "kesr" / "scripts");
    // share/kesr/scripts is found when starting from lib/kesr.
    const auto installed = exampleScriptFolder((root / "lib" / "kesr").string() + "/");
    ASSERT_TRUE(installed);
    // equivalent compares the folders themselves, however the returned path is spelled.
    EXPECT_TRUE(std::filesystem::equivalent(*installed, root / "share" / "kesr" / "scripts"));
    // Once lib/kesr/scripts exists beside the program it is returned, even though
    // share/kesr/scripts is still there.
    std::filesystem::create_directories(root / "lib" / "kesr" / "scripts");
    EXPECT_TRUE(std::filesystem::equivalent(
        *exampleScriptFolder((root / "lib" / "kesr").string() + "/"), root / "lib" / "kesr" / "scripts"));
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace kesr
