/*
 * Exercises the research-tree operations on a save with two players, editing and reading player 0
 * and checking that player 1 stays untouched. The fixture's helpers reach the player record
 * directly: field statuses are indexed by field id minus kFirstFieldId, technology statuses by
 * technology number, and setCurrent stores the current field as that offset together with the
 * current technology. The cases cover status toggles, area buttons, tree normalisation, typed
 * hyper levels and research points, the current field and its combo choices, row views and
 * creativity, and the table of description keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "research/DescriptionKeys.h"
#include "research/ResearchOps.h"

namespace kesr::research {
namespace {

// Rows of the tree the cases name (area, row).
constexpr int kBiology = 0;
// toggle and rowView address rows as (area, row), while the helpers take field ids and technology
// numbers, so a case names both to see one row change.
constexpr int kAstrobiologyRow = 0;    // field 44, 80 RP
constexpr int kBiospheresRow = 1;      // technology 61 of field 44
constexpr int kAdvancedBiologyRow = 4; // field 27
constexpr int kEnergy = 1;
constexpr int kFissionRow = 0;    // field 81, starting field
constexpr int kFreightersRow = 1; // technology 69, type 4
// Area 8 holds group headers such as that of the Antaran technologies, rows that carry no status.
constexpr int kOther = 8;

class ResearchOpsTest : public ::testing::Test {
protected:
    // Builds a fresh two-player image before every test, so statuses set in one test never reach
    // the next.
    void SetUp() override
    {
        test::ImageBuilder b;
        b.player("Anna", "Volk");
        b.player("Bert", "Horde");
        image = b.take();
    }

    RecordRef<PlayerRecord> anna() { return record<PlayerRecord>(image, 0); }
    // Field ids don't start at zero; subtracting kFirstFieldId gives the slot in the status array.
    int fieldStatus(int fieldId) { return anna().get(PlayerRecord::kFieldStatus, fieldId - kFirstFieldId); }
    int techStatus(int tech) { return anna().get(PlayerRecord::kTechStatus, tech); }
    void setField(int fieldId, std::uint8_t s) { anna().set(PlayerRecord::kFieldStatus, fieldId - kFirstFieldId, s); }
    void setTech(int tech, std::uint8_t s) { anna().set(PlayerRecord::kTechStatus, tech, s); }
    void setCurrent(int fieldId, int tech)
    {
        // Narrowed to a byte, so a field id must lie within 256 of kFirstFieldId; the corrupt-byte
        // combo case uses the top of that range.
        anna().set(PlayerRecord::kCurrentField, static_cast<std::uint8_t>(fieldId - kFirstFieldId));
        anna().set(PlayerRecord::kCurrentTech, static_cast<std::uint8_t>(tech));
    }

    SaveImage image;
};

TEST_F(ResearchOpsTest, ClickingAMarkTogglesItsColumn)
{
    // The Researched column takes researched back to researchable and lifts any other status to
    // researched. The Researchable column turns not-researchable into researchable and every other
    // status into not-researchable. Each case sets both field 44 and technology 61 first, so the
    // cases don't depend on each other, and player 1's copy of field 44 must stay 0.
    struct Case {
        Column column;
        std::uint8_t before;
        std::uint8_t after;
    };
    const Case cases[] = {
        {Column::Researched, kResearched, kResearchable},
        {Column::Researched, kResearchable, kResearched},
        {Column::Researched, kNotResearchable, kResearched},
        {Column::Researched, kNextField, kResearched},
        // Not researchable at all, not merely unresearched.
        {Column::Researchable, kResearched, kNotResearchable},
        {Column::Researchable, kNextField, kNotResearchable},
        {Column::Researchable, kResearchable, kNotResearchable},
        {Column::Researchable, kNotResearchable, kResearchable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << static_cast<int>(c.column) << " from " << int{c.before});
        setField(44, c.before);
        setTech(61, c.before);
        toggle(image, 0, kBiology, kAstrobiologyRow, c.column);
        toggle(image, 0, kBiology, kBiospheresRow, c.column);
        EXPECT_EQ(fieldStatus(44), c.after);
        EXPECT_EQ(techStatus(61), c.after);
        EXPECT_EQ(record<PlayerRecord>(image, 1).get(PlayerRecord::kFieldStatus, 44 - kFirstFieldId), 0);
    }

    // Blank rows, group headers, rows past the end and players past the count change nothing.
    const SaveImage before = image;
    // Each of these calls is refused without writing; comparing with the copy taken before shows
    // it, including for player 2 in a two-player game.
    toggle(image, 0, kBiology, 3, Column::Researched);  // blank
    toggle(image, 0, kOther, 0, Column::Researched);    // header of the Antaran technologies
    toggle(image, 0, kBiology, 32, Column::Researched); // below the last row
    toggle(image, 0, 9, 0, Column::Researched);         // no such area
    toggle(image, 2, kBiology, kAstrobiologyRow, Column::Researched);
    EXPECT_TRUE(image == before);
}

TEST_F(ResearchOpsTest, AreaButtonsChangeEveryFieldAndTechnologyOfTheArea)
{
    // A mix of statuses in energy plus one biology field, so each area action can be seen to reach
    // the whole energy area and nothing else.
    setField(81, kResearched); // energy
    setTech(69, kResearched);
    setField(49, kNotResearchable);
    setTech(20, kResearchable);
    setField(44, kNotResearchable); // biology stays as it is
    // Kept for restoreArea and treeChanged, which compare against the statuses as first opened.
    const SaveImage opened = image;

    // Researchable keeps researched entries and raises the rest; technology 139 shows the action
    // reaches the last technology of the area.
    setArea(image, 0, kEnergy, AreaAction::Researchable);
    EXPECT_EQ(fieldStatus(81), kResearched) << "researched stays researched";
    EXPECT_EQ(techStatus(69), kResearched);
    EXPECT_EQ(fieldStatus(49), kResearchable);
    EXPECT_EQ(techStatus(139), kResearchable) << "the last technology of the area";
    EXPECT_EQ(fieldStatus(44), kNotResearchable);

    // None clears every energy field, even the researched field 81.
    setArea(image, 0, kEnergy, AreaAction::None);
    for (int fieldId : {81, 49, 31, 67, 39, 72, 63, 64, 66})
        EXPECT_EQ(fieldStatus(fieldId), kNotResearchable) << fieldId;
    EXPECT_EQ(techStatus(69), kNotResearchable);

    setArea(image, 0, kEnergy, AreaAction::Researched);
    EXPECT_EQ(fieldStatus(66), kResearched);
    EXPECT_EQ(techStatus(189), kResearched);
    EXPECT_EQ(fieldStatus(44), kNotResearchable);

    // Restores only the energy area from opened; only energy changed since then, so the whole
    // image matches opened again.
    restoreArea(image, opened, 0, kEnergy);
    EXPECT_TRUE(image == opened) << "restoring brings back the statuses of the opened image";

    // researchAll marks every status-bearing row of every area researched; hasStatus skips rows
    // such as blanks and headers that carry none.
    researchAll(image, 0);
    for (int area = 0; area < kAreas; ++area) {
        for (int row = 0; row < static_cast<int>(areaRows(area).size()); ++row) {
            if (hasStatus(areaRows(area)[static_cast<std::size_t>(row)])) {
                EXPECT_EQ(rowStatus(image, 0, area, row), kResearched) << area << "/" << row;
            }
        }
    }
    EXPECT_EQ(techStatus(166), kResearched) << "the spy networks of the last area";
    // treeChanged compares one player's tree between the two images.
    EXPECT_FALSE(treeChanged(image, opened, 1)) << "only Anna's tree changed";
    EXPECT_TRUE(treeChanged(image, opened, 0));
}

TEST_F(ResearchOpsTest, NormalisationMarksTheFirstResearchableFieldOfEachAreaAsNext)
{
    // The nine fields of the physics area (2) in tree order.
    const std::vector<int> physics = {83, 57, 92, 80, 42, 91, 78, 85, 77, 65, 95};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
        int hyperStatus;
    };
    // In the first case the first 1, at position 2, becomes 2 and the later 1 stays. In the second
    // the 2 at position 1 stays and the later 2s drop to 1. In the third a 2 ahead of the 1 keeps
    // the 1 from moving up. In the fourth no position holds 1 or 2, so the hyper status of area 2
    // becomes 2 instead.
    const Case cases[] = {
        {"first researchable becomes next", {3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {3, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"later next fields become researchable", {3, 2, 2, 0, 2, 0, 0, 0, 0, 0, 1}, {3, 2, 1, 0, 1, 0, 0, 0, 0, 0, 1},
            0},
        {"a next field before a researchable stays", {0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0},
            {0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"nothing researchable: the hyper step is next", {3, 3, 3, 0, 0, 0, 3, 3, 3, 3, 3},
            {3, 3, 3, 0, 0, 0, 3, 3, 3, 3, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case, since only the last case expects the hyper status of area 2 to
        // change.
        anna().set(PlayerRecord::kHyperStatus, 2, 0);
        for (std::size_t i = 0; i < physics.size(); ++i)
            setField(physics[i], c.before[i]);
        normaliseTree(image, 0);
        for (std::size_t i = 0; i < physics.size(); ++i)
            EXPECT_EQ(fieldStatus(physics[i]), c.after[i]) << "field " << physics[i];
        EXPECT_EQ(anna().get(PlayerRecord::kHyperStatus, 2), c.hyperStatus);
    }
    // Technologies are not touched; an all-zero area gets its hyper step.
    setTech(100, kNextField);
    // The next mark on technology 100 survives, and biology, whose fields were never set in this
    // test, gets kNextField as its hyper status.
    normaliseTree(image, 0);
    EXPECT_EQ(techStatus(100), kNextField);
    EXPECT_EQ(anna().get(PlayerRecord::kHyperStatus, kBiology), kNextField);
    EXPECT_EQ(record<PlayerRecord>(image, 1).get(PlayerRecord::kHyperStatus, 0), 0) << "only the player asked for";
}

// The typed number is one more than the stored level: 7 stores 6, and 1 and 0 both store 0. The
// cost per stored level is 25000 + 5000 × level, so 6 gives 55000 and the top level 254 gives
// 1295000. A rewritten text comes back only when the typed text can't stand, as for 300 (shown as
// 255) or -4 (shown as 0).
TEST_F(ResearchOpsTest, TypedNumbersAreClampedAndTheHyperLevelIsShownPlusOne)
{
    struct Case {
        const char* typed;
        int level;
        std::int32_t cost;
        const char* rewritten; // nullptr: the field keeps the text
    };
    const Case cases[] = {
        {"7", 6, 55000, nullptr},
        {"1", 0, 25000, nullptr},
        {"0", 0, 25000, nullptr},
        {"3", 2, 35000, nullptr},
        {"300", 254, 1295000, "255"},
        {"x", 254, 1295000, "255"}, // not a number: the stored level shows again
        {"-4", 0, 25000, "0"},
    };
    // The cases run in order on one image: "x" keeps the level 254 left by "300" and shows it
    // again as 255.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const BoundedResult r = commitHyperLevel(image, 0, 3, c.typed);
        EXPECT_EQ(hyperLevel(image, 0, 3), c.level);
        EXPECT_EQ(hyperCost(hyperLevel(image, 0, 3)), c.cost);
        EXPECT_EQ(r.text.has_value(), c.rewritten != nullptr);
        if (c.rewritten && r.text) {
            EXPECT_EQ(*r.text, c.rewritten);
        }
    }
    const SaveImage before = image;
    // Area 8 and player 5 are refused without any write.
    commitHyperLevel(image, 0, 8, "5"); // the extra technologies have no level
    commitHyperLevel(image, 5, 0, "5"); // no such player
    EXPECT_TRUE(image == before);

    // Research points clamp to the int32 range: an over-long number stores 2147483647 and -12
    // stores 0, and the negative entry has its text rewritten to 0.
    commitResearchPoints(image, 0, "99999999999");
    EXPECT_EQ(anna().get(PlayerRecord::kResearchPoints), 2147483647);
    const BoundedResult negative = commitResearchPoints(image, 0, "-12");
    EXPECT_EQ(anna().get(PlayerRecord::kResearchPoints), 0);
    ASSERT_TRUE(negative.text);
    EXPECT_EQ(*negative.text, "0");
}

// syncCurrentField moves the stored current field to the field owning the stored technology and
// reports whether it moved; the technology never changes. Technology 48 belongs to field 27,
// starting technology 69 to field 81 and 187 to field 35. Technologies 0 and 250 belong to no row,
// so the stored field stays.
TEST_F(ResearchOpsTest, TheCurrentFieldFollowsTheCurrentTechnology)
{
    struct Case {
        const char* name;
        int storedField; // id
        int technology;
        int fieldAfter;
        bool changed;
    };
    const Case cases[] = {
        {"technology of another field", 44, 48, 27, true},
        {"technology of its own field", 27, 48, 27, false},
        {"starting technology", 44, 69, 81, true},
        {"the titanium armour row names its own field", 83, 187, 35, true},
        {"no technology", 44, 0, 44, false},
        {"a number no row holds", 60, 250, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrent(c.storedField, c.technology);
        EXPECT_EQ(syncCurrentField(image, 0), c.changed);
        EXPECT_EQ(current(image, 0).fieldId, c.fieldAfter);
        EXPECT_EQ(current(image, 0).technology, c.technology);
    }
}

TEST_F(ResearchOpsTest, TheCombosShowTheStoredResearchAndStoreOnlyTechnologiesOfTheChosenField)
{
    // Field combo of every area: the 73 fields of areas 0..7, then the marker.
    const std::vector<FieldEntry> all = fieldEntries(kAllAreas);
    ASSERT_EQ(all.size(), 74u);
    EXPECT_TRUE(all.back().marker());
    EXPECT_EQ(fieldEntries(kEnergy + 1).size(), 10u);
    EXPECT_EQ(fieldEntries(9).size(), 0u);
    EXPECT_EQ(markerAreas(kAllAreas).size(), 8u);
    EXPECT_EQ(markerAreas(3), std::vector<int>{2});

    struct Case {
        const char* name;
        int field;
        int technology;
        int filter;
        Choice expected;
    };
    // A Choice holds filter, field entry and technology entry. Field 31 is entry 2 under energy
    // (81, 49, 31, ...) but entry 10 under every area, and biology lacks it, so that filter falls
    // back to every area. Technology 61 belongs to field 44, not 27, so its entry falls back to 0.
    // No current research, or a field byte naming no field, gives -1 for both entries.
    const Case cases[] = {
        {"under every area", 27, 162, kAllAreas, {kAllAreas, 1, 2}},
        {"under its own area", 31, 72, kEnergy + 1, {kEnergy + 1, 2, 2}},
        {"another area falls back to every area", 31, 72, kBiology + 1, {kAllAreas, 10, 2}},
        {"a technology of another field takes the first", 27, 61, kAllAreas, {kAllAreas, 1, 0}},
        {"no current research shows none", kFirstFieldId, 0, kEnergy + 1, {kEnergy + 1, -1, -1}},
        {"a corrupt field byte shows none", kFirstFieldId + 255, 255, kAllAreas, {kAllAreas, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrent(c.field, c.technology);
        const Choice got = choiceFor(image, 0, c.filter);
        EXPECT_EQ(got.filter, c.expected.filter);
        EXPECT_EQ(got.field, c.expected.field);
        EXPECT_EQ(got.technology, c.expected.technology);
    }

    struct Store {
        const char* name;
        Choice choice;
        int field;
        int technology;
    };
    // Stores run in order on one image: energy entry 4 is field 39 (81, 49, 31, 67, 39) with
    // technology 11 as its second entry. The third store leaves field 44 and technology 61, and
    // each later store is refused, keeping exactly that pair.
    const Store stores[] = {
        {"field and technology", {kEnergy + 1, 4, 1}, 39, 11},
        {"a technology entry past the field's list takes the first", {kAllAreas, 3, 5}, 61, 183},
        {"no technology entry takes the first", {kAllAreas, 0, -1}, 44, 61},
        {"the marker keeps what was stored", {kAllAreas, 73, 3}, 44, 61},
        {"no field keeps it too", {kAllAreas, -1, 0}, 44, 61},
        {"an entry past the list keeps it", {kEnergy + 1, 10, 0}, 44, 61},
        {"a filter outside the combo keeps it", {12, 0, 0}, 44, 61},
    };
    for (const Store& s : stores) {
        SCOPED_TRACE(s.name);
        applyChoice(image, 0, s.choice);
        EXPECT_EQ(current(image, 0).fieldId, s.field);
        EXPECT_EQ(current(image, 0).technology, s.technology);
    }
    const SaveImage before = image;
    // setCurrentResearch refuses field 100, outside the research fields, and player 7.
    setCurrentResearch(image, 0, 100, 30); // the Antaran group is no research field
    setCurrentResearch(image, 7, 44, 61);  // no such player
    EXPECT_TRUE(image == before);
}

TEST_F(ResearchOpsTest, RowsShowTheCurrentResearchAndWhatCannotBeResearched)
{
    // The current research is field 44 with technology 87, which the cases place on biology row 2.
    // A technology row looks Current only when it is the current technology, unless the
    // civilization is creative, in which case every row of the current field does.
    setCurrent(44, 87);
    setTech(61, kResearchable);
    setTech(87, kResearched);
    setTech(69, kResearchable);
    setField(81, kResearchable);
    struct Case {
        const char* name;
        bool creative;
        int area;
        int row;
        Look look;
    };
    const Case cases[] = {
        {"the current field", false, kBiology, kAstrobiologyRow, Look::Current},
        {"another field", false, kBiology, kAdvancedBiologyRow, Look::Plain},
        {"the current technology", false, kBiology, 2, Look::Current},
        {"another technology of the field", false, kBiology, kBiospheresRow, Look::Plain},
        {"for a creative civilization the whole field", true, kBiology, kBiospheresRow, Look::Current},
        {"a technology that cannot be researched", false, kBiology, 5, Look::Unavailable},
        {"a starting technology outside the current field", false, kEnergy, kFreightersRow, Look::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anna().set(PlayerRecord::kCreative, c.creative ? 1 : 0);
        EXPECT_EQ(rowView(image, 0, c.area, c.row).look, c.look);
    }
    // A starting technology belongs to the current field with it.
    anna().set(PlayerRecord::kCreative, 0);
    // With field 81 current, the starting technology 69 on energy row 1 looks Current, where under
    // field 44 it looked Plain.
    setCurrent(81, 120);
    EXPECT_EQ(rowView(image, 0, kEnergy, kFreightersRow).look, Look::Current);
    EXPECT_EQ(rowView(image, 0, kEnergy, kFissionRow).status, kResearchable);
    EXPECT_EQ(rowView(image, 0, kOther, 0).status, -1) << "group headers carry no status";
    EXPECT_EQ(rowView(image, 0, kBiology, 40).row.type, kBlank) << "past the last row";

    // Setting the creative flag while the uncreative flag is still 1 yields Creative, so Creative
    // takes precedence.
    anna().set(PlayerRecord::kUncreative, 1);
    EXPECT_EQ(creativity(image, 0), Creativity::Uncreative);
    anna().set(PlayerRecord::kCreative, 1);
    EXPECT_EQ(creativity(image, 0), Creativity::Creative);
    EXPECT_EQ(creativity(image, 1), Creativity::Normal);
}

// Keys are indexed by technology number 0..211; 212 is one past the table and gives an empty
// string. Every key fits in 34 characters.
TEST(DescriptionKeysTest, EveryTechnologyHasItsKey)
{
    const std::vector<std::string> keys = descriptionKeys();
    ASSERT_EQ(keys.size(), 212u);
    EXPECT_EQ(descriptionKey(0), "DESC_RES_NOTECH");
    EXPECT_EQ(descriptionKey(91), "DESC_RES_HYPERSPACECOMMUNICATIONS");
    EXPECT_EQ(descriptionKey(211), "DESC_RES_HYPERSOCIOLOGY");
    EXPECT_EQ(descriptionKey(212), "");
    for (const std::string& key : keys)
        EXPECT_LE(key.size(), 34u) << key;
}

} // namespace
} // namespace kesr::research
