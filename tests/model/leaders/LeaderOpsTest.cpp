/*
 * Tests leader operations on a save image, usually on a fresh LeaderWorld, reading the leader,
 * ship and star records back after each call. They cover status changes and how those flip the
 * stored turns, which fields each status enables, employer choice, per-employer totals and
 * location lists. They also cover clamping of typed numbers and texts, ranks from experience,
 * skill rows, values and bit masks, literal filling of skill descriptions, and the portrait strip.
 * The rest covers releasing every leader behind a yes/no question and cleanUp, which must leave no
 * dangling references and change nothing on a second run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "LeaderFixture.h"
#include "core/LanguageTable.h"
#include "core/Questions.h"
#include "leaders/LeaderOps.h"
#include "leaders/LeaderRefs.h"
#include "leaders/LeaderSkills.h"

namespace kesr {
namespace {

using test::LeaderWorld;
using L = LeaderRecord;

// Short names for the two professions the cases pass to place and setProfession.
constexpr std::uint8_t kOfficer = L::kShipOfficer;
constexpr std::uint8_t kGovernor = L::kColonyLeader;

// Status 4 (waiting for hire) stores turns as 30 minus the shown value, so entering or leaving it
// rewrites the stored turns as 30 minus the value clamped to 0..30. For example, 1 -> 4 with 200
// clamps to 30 and stores 0, which shows as 30. And 4 -> -1 with 90 also clamps to 30 and stores
// 0.
TEST(LeaderStatus, TurnsTurnAroundWhenALeaderStartsOrStopsWaitingAndStayWithinThirty)
{
    struct Case {
        int from;
        int to;
        int stored;
        int storedAfter;
        int shownAfter;
    };
    const Case cases[] = {
        {4, 1, 5, 25, 25}, // shows 25 while waiting, keeps showing 25 as arrival time
        {1, 4, 25, 5, 25},
        {0, 4, 0, 30, 0},
        {4, 0, 30, 0, 0},
        {1, 4, 200, 0, 30}, // a stored value beyond 30 never wraps around
        {4, -1, 90, 0, 0},
        {0, 1, 17, 17, 17}, // neither status waits: the turns stay
        {-1, 5, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + " with " + std::to_string(c.stored));
        LeaderWorld w;
        // Leader 3 is placed with employer 0, no location, and the case's raw turns.
        w.place(3, kOfficer, static_cast<std::int8_t>(c.from), 0, -1, static_cast<std::uint8_t>(c.stored));
        leaders::setStatus(w.image(), 3, c.to);
        EXPECT_EQ(w.leader(3).get(L::kStatus), c.to);
        EXPECT_EQ(w.leader(3).get(L::kTurns), c.storedAfter);
        // shownTurns turns the new status and stored byte into the editor's number: 30 minus the
        // stored value while waiting, the stored value otherwise.
        EXPECT_EQ(leaders::shownTurns(c.to, c.storedAfter), c.shownAfter);
    }
}

TEST(LeaderStatus, StatusesOutsideTheComboAreRefusedAndEnablingFollowsTheTable)
{
    LeaderWorld w;
    // Whole-image copy, so the refused statuses can be shown to change no byte at all.
    const SaveImage before = w.image();
    for (int s : {2, 3, 6, -3, 127})
        leaders::setStatus(w.image(), 0, s);
    EXPECT_TRUE(w.image() == before);

    struct Row {
        int status;
        bool employer, hireCost, turns, location;
        leaders::TurnsMeaning meaning;
    };
    using M = leaders::TurnsMeaning;
    // Statuses -2, -1, 0, 1, 4 and 5 are dead, available, pool, assigned, waiting and lost. Status
    // 3, outside the combo, enables nothing.
    const Row rows[] = {
        {-2, false, false, false, false, M::None},
        {-1, false, true, false, false, M::None},
        {0, true, false, false, false, M::None},
        {1, true, false, true, true, M::Arrival},
        {4, true, true, true, false, M::Waiting},
        {5, false, false, false, true, M::None},
        {3, false, false, false, false, M::None},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.status);
        const leaders::Enabling e = leaders::enabling(r.status);
        EXPECT_EQ(e.employer, r.employer);
        EXPECT_EQ(e.hireCost, r.hireCost);
        EXPECT_EQ(e.turns, r.turns);
        EXPECT_EQ(e.location, r.location);
        EXPECT_EQ(e.turnsMeaning, r.meaning);
    }
}

// setEmployer does nothing when the status has no employer field, or when the index is not a
// player of the save (here only 0 and 1).
TEST(LeaderEmployer, OnlyStatusesWithAnEmployerTakeOneAndOnlyPlayersOfTheSave)
{
    LeaderWorld w;
    w.place(1, kOfficer, L::kAvailable, -1, -1);
    leaders::setEmployer(w.image(), 1, 0);
    EXPECT_EQ(w.leader(1).get(L::kEmployer), -1) << "an available leader has no employer to choose";
    w.place(2, kOfficer, L::kOfficerPool, 0, -1);
    leaders::setEmployer(w.image(), 2, 2);
    EXPECT_EQ(w.leader(2).get(L::kEmployer), 0) << "the save has two players";
    leaders::setEmployer(w.image(), 2, 1);
    EXPECT_EQ(w.leader(2).get(L::kEmployer), 1);
}

// Totals count pool, assigned and waiting leaders of one employer by profession. Anna has two
// officers (pool and assigned) and one waiting colony leader. Her available and lost leaders are
// left out.
TEST(LeaderTotals, CountPoolAssignedAndWaitingLeadersOfEachEmployer)
{
    LeaderWorld w;
    w.place(0, kOfficer, L::kOfficerPool, 0, -1);
    w.place(1, kOfficer, L::kAssigned, 0, 0);
    w.place(2, kGovernor, L::kWaitingForHire, 0, -1);
    w.place(3, kGovernor, L::kAvailable, 0, -1); // not counted
    w.place(4, kOfficer, L::kLost, 0, 2);        // not counted
    w.place(5, kGovernor, L::kAssigned, 1, 1);
    const leaders::Totals anna = leaders::totals(w.image(), 0);
    EXPECT_EQ(anna.officers, 2);
    EXPECT_EQ(anna.colonyLeaders, 1);
    const leaders::Totals bert = leaders::totals(w.image(), 1);
    EXPECT_EQ(bert.officers, 0);
    EXPECT_EQ(bert.colonyLeaders, 1);

    // A move between professions and employers moves the counts with it.
    leaders::setProfession(w.image(), 0, kGovernor);
    // Moving waiting leader 2 to Bert, together with leader 0 becoming a colony leader, gives Anna
    // 1 officer and 1 colony leader and Bert 2 colony leaders.
    leaders::setEmployer(w.image(), 2, 1);
    EXPECT_EQ(leaders::totals(w.image(), 0).officers, 1);
    EXPECT_EQ(leaders::totals(w.image(), 0).colonyLeaders, 1);
    EXPECT_EQ(leaders::totals(w.image(), 1).colonyLeaders, 2);
    // Asking for employer -1 gives zero officers.
    EXPECT_EQ(leaders::totals(w.image(), -1).officers, 0);
}

// Assigned officers choose among the employer's ships, and assigned colony leaders among systems
// where the employer has a colony. Pool and lost leaders see every system. An assigned leader
// without an employer gets only the empty entry.
TEST(LeaderLocations, AssignedOfficersChooseShipsOthersSystems)
{
    LeaderWorld w;
    struct Case {
        const char* what;
        std::uint8_t profession;
        std::int8_t status;
        std::int8_t employer;
        std::int16_t location;
        bool ships;
        std::vector<std::string> names;
        int selected;
    };
    const Case cases[] = {
        {"assigned officer: the employer's ships", kOfficer, 1, 0, 1, true, {"", "Falke", "Adler"}, 2},
        {"assigned officer of Bert", kOfficer, 1, 1, -1, true, {"", "Kranich"}, 0},
        {"assigned colony leader: systems with a colony", kGovernor, 1, 1, 1, false, {"", "Sol", "Tau"}, 2},
        {"assigned colony leader of Anna", kGovernor, 1, 0, -1, false, {"", "Sol"}, 0},
        {"lost officer: every system", kOfficer, 5, -1, 2, false, {"", "Sol", "Tau", "Vega"}, 3},
        {"assigned without employer: nothing", kOfficer, 1, -1, -1, true, {""}, 0},
        {"pool: every system", kGovernor, 0, 0, -1, false, {"", "Sol", "Tau", "Vega"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leader 8 is set field by field rather than through place, so no ship or star refers back
        // to it and the list depends on the leader's fields alone.
        const RecordRef<L> l = w.leader(8);
        l.set(L::kProfession, c.profession);
        l.set(L::kStatus, c.status);
        l.set(L::kEmployer, c.employer);
        l.set(L::kLocation, c.location);
        const leaders::LocationList list = leaders::locations(w.image(), 8);
        EXPECT_EQ(list.ships, c.ships);
        std::vector<std::string> names;
        for (const auto& e : list.entries)
            names.push_back(e.name);
        EXPECT_EQ(names, c.names);
        // The first entry is always the "none" choice with index -1. The selected value is a
        // position in the list, for example location 1 (Adler) sits at position 2 after the empty
        // entry and Falke.
        EXPECT_EQ(list.entries.front().index, -1);
        EXPECT_EQ(list.selected, c.selected);
    }
}

// commitNumber parses the typed text, clamps it to the field's range and stores it. It returns
// replacement text only when the stored value differs from what was typed. An unparsable entry
// keeps the old value and shows it.
TEST(LeaderNumbers, TypedNumbersAreClampedToTheirFields)
{
    struct Case {
        leaders::Number number;
        int status;
        int storedBefore;
        const char* typed;
        int stored;
        const char* rewritten; // nullptr: the field keeps the text
    };
    using N = leaders::Number;
    const Case cases[] = {
        {N::HireCost, -1, 5, "50", 50, nullptr},
        {N::HireCost, -1, 5, "500", 127, "127"},
        {N::HireCost, -1, 5, "x", 5, "5"},
        {N::Experience, 0, 0, "149", 149, nullptr},
        {N::Experience, 0, 0, "12000", 9999, "9999"},
        {N::Experience, 0, 0, "-4", 0, "0"},
        {N::Turns, 4, 10, "12", 18, nullptr}, // waiting: 12 shown is 30 - 12 stored
        {N::Turns, 4, 10, "45", 0, "30"},
        {N::Turns, 4, 10, "0", 29, "1"},
        {N::Turns, 4, 10, "", 10, nullptr}, // an empty field keeps the value
        {N::Turns, 1, 10, "45", 45, nullptr},
        {N::Turns, 1, 10, "300", 127, "127"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        LeaderWorld w;
        // The status is set first, because it decides whether Turns is stored inverted.
        w.place(2, kOfficer, static_cast<std::int8_t>(c.status), 0, -1);
        const RecordRef<L> l = w.leader(2);
        switch (c.number) {
        case N::HireCost:
            l.set(L::kHireCost, static_cast<std::uint8_t>(c.storedBefore));
            break;
        case N::Experience:
            l.set(L::kExperience, static_cast<std::int16_t>(c.storedBefore));
            break;
        case N::Turns:
            l.set(L::kTurns, static_cast<std::uint8_t>(c.storedBefore));
            break;
        }
        const BoundedResult r = leaders::commitNumber(w.image(), 2, c.number, c.typed);
        // Reads back whichever field this case's number targets.
        const int stored = c.number == N::HireCost ? l.get(L::kHireCost)
            : c.number == N::Experience            ? l.get(L::kExperience)
                                                   : l.get(L::kTurns);
        EXPECT_EQ(stored, c.stored);
        // value_or maps "no rewrite" to a marker, so one comparison covers both outcomes.
        EXPECT_EQ(r.text.value_or("(kept)"), c.rewritten ? c.rewritten : "(kept)");
    }
}

TEST(LeaderNames, NamesAndTitlesAreCutToTheirFields)
{
    LeaderWorld w;
    leaders::commitText(w.image(), 4, leaders::TextField::Name, "Ein sehr langer Name");
    leaders::commitText(w.image(), 4, leaders::TextField::Title, "Der Titel ist viel zu lang");
    // The name keeps 14 characters and the title 19. Profession must still read 0 afterwards, so
    // the cut title did not spill into the next field.
    EXPECT_EQ(leaders::profile(w.image(), 4).name, "Ein sehr lange");
    EXPECT_EQ(leaders::profile(w.image(), 4).title, "Der Titel ist viel ");
    EXPECT_EQ(w.leader(4).get(L::kProfession), 0) << "the title's terminator stays inside the title";
}

TEST(LeaderRanks, ExperienceThresholdsAndRanks)
{
    // Thresholds are 60, 150, 300 and 500 for levels 1 to 4. Negative experience counts as level 0
    // and anything from 500 up as level 4.
    const std::pair<int, int> levels[]
        = {{-5, 0}, {0, 0}, {59, 0}, {60, 1}, {149, 1}, {150, 2}, {299, 2}, {300, 3}, {499, 3}, {500, 4}, {9999, 4}};
    for (const auto& [experience, level] : levels) {
        SCOPED_TRACE(experience);
        EXPECT_EQ(leaders::rankLevel(experience), level);
    }
    LeaderWorld w;
    const int expected[] = {0, 60, 150, 300, 500};
    for (int k = 0; k < leaders::kRanks; ++k) {
        // setRank stores exactly the threshold of the chosen rank, which profile then reports as
        // that level.
        leaders::setRank(w.image(), 1, k);
        EXPECT_EQ(w.leader(1).get(L::kExperience), expected[k]);
        EXPECT_EQ(leaders::profile(w.image(), 1).level, k);
    }
    leaders::setRank(w.image(), 1, 5);
    EXPECT_EQ(w.leader(1).get(L::kExperience), 500) << "no sixth rank";
}

TEST(LeaderSkills, ShownValuesFollowRankAndFactor)
{
    // Looks up a profession's row by skill bit. It returns a default SkillRow when the profession
    // has no such bit.
    auto row = [](int profession, int bit) {
        for (const auto& r : leaders::skillRows(profession))
            if (r.bit == bit)
                return r;
        return leaders::SkillRow{};
    };
    struct Case {
        const char* what;
        int profession;
        int bit;
        int level;
        int value;
    };
    const Case cases[] = {
        {"Navigator at rank 0 is raised to 1", kOfficer, 40, 0, 1},
        {"Navigator at rank 4", kOfficer, 40, 4, 3},
        {"Navigator* at rank 1", kOfficer, 41, 1, 1},
        {"Forscher at rank 0", kGovernor, 12, 0, 5},
        {"Forscher at rank 4", kGovernor, 12, 4, 25},
        {"Forscher* at rank 1", kOfficer, 13, 1, 15},
        {"Megawohlstand shows its amount whatever the rank", kGovernor, 8, 3, 10},
        {"Megawohlstand*", kGovernor, 9, 0, 15},
        {"Berühmt* at rank 2", kGovernor, 7, 2, 270},
        {"Geistiger Führer* at rank 0", kGovernor, 47, 0, 7},
    };
    // skillValue derives the shown number from a row and a rank level. Starred and unstarred
    // variants of one skill are separate rows with their own bits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(leaders::skillValue(row(c.profession, c.bit), c.level), c.value);
    }
    EXPECT_EQ(leaders::skillRows(kGovernor).size(), static_cast<std::size_t>(leaders::kColonyLeaderRows));
    EXPECT_EQ(leaders::skillRows(kOfficer).size(), static_cast<std::size_t>(leaders::kShipOfficerRows));
    EXPECT_EQ(row(kOfficer, 46).nameText, 2099) << "Waffen";
    EXPECT_EQ(row(kGovernor, 33).nameText, 2056) << "Umweltexperten*";
    EXPECT_EQ(leaders::skillRows(kGovernor)[22].nameText, 2102) << "the colony leaders' header";
}

TEST(LeaderSkills, PresetsCountsToggleAndRestore)
{
    LeaderWorld w;
    // The backup is taken after setting bits 0 and 2 and bit 40, plus a reserved byte.
    // restoreSkills later copies those back.
    const SaveImage backup = [&] {
        const RecordRef<L> l = w.leader(6);
        l.set(L::kProfession, kGovernor);
        l.bytes(L::kSkills)[0] = 0x05; // Mörder, Kommando
        l.bytes(L::kSkills)[5] = 0x01; // bit 40: Arbeitsleiter
        l.set(L::kReserved45, 77);
        return w.image();
    }();
    // Bits in the first bytes count as common skills and bit 40 in byte 5 counts as special,
    // giving 2 and 1.
    EXPECT_EQ(leaders::countSkills(w.image(), 6).common, 2);
    EXPECT_EQ(leaders::countSkills(w.image(), 6).special, 1);

    leaders::setAllSkills(w.image(), 6);
    // The span views the live record, so it is reread after the second setAllSkills without being
    // fetched again.
    const ConstByteSpan skills = w.leader(6).bytes(L::kSkills);
    const std::uint8_t colonyPreset[] = {0xFF, 0xFF, 0x0F, 0x00, 0xFF, 0xFF, 0x03};
    EXPECT_TRUE(std::equal(skills.begin(), skills.end(), std::begin(colonyPreset)));
    // The colony preset sets 8+8+4 = 20 common bits in bytes 0–2 and 8+8+2 = 18 special bits in
    // bytes 4–6. The officer preset leaves byte 6 empty, giving 16 special bits.
    EXPECT_EQ(leaders::countSkills(w.image(), 6).common, 20);
    EXPECT_EQ(leaders::countSkills(w.image(), 6).special, 18);
    EXPECT_EQ(leaders::countSkills(w.image(), 6).total(), 38);

    leaders::setProfession(w.image(), 6, kOfficer);
    leaders::setAllSkills(w.image(), 6);
    const std::uint8_t officerPreset[] = {0xFF, 0xFF, 0x0F, 0x00, 0xFF, 0xFF, 0x00};
    EXPECT_TRUE(std::equal(skills.begin(), skills.end(), std::begin(officerPreset)));
    EXPECT_EQ(leaders::countSkills(w.image(), 6).special, 16);

    leaders::toggleSkill(w.image(), 6, 46);
    EXPECT_FALSE(leaders::hasSkill(w.image(), 6, 46));
    // toggleSkill ignores bits outside the current profession's rows: 48 is not an officer's skill
    // and 20 is no skill at all.
    leaders::toggleSkill(w.image(), 6, 48); // not an officer's skill
    EXPECT_FALSE(leaders::hasSkill(w.image(), 6, 48));
    leaders::toggleSkill(w.image(), 6, 20); // no skill at all
    EXPECT_FALSE(leaders::hasSkill(w.image(), 6, 20));

    leaders::clearSkills(w.image(), 6);
    EXPECT_EQ(leaders::countSkills(w.image(), 6).total(), 0);
    w.leader(6).set(L::kReserved45, 1);
    // Restores the skill bytes and reserved byte 45 from the backup image, undoing both
    // clearSkills and the later write of 1.
    leaders::restoreSkills(w.image(), 6, backup);
    EXPECT_EQ(w.leader(6).bytes(L::kSkills)[0], 0x05);
    EXPECT_EQ(w.leader(6).bytes(L::kSkills)[5], 0x01);
    EXPECT_EQ(w.leader(6).get(L::kReserved45), 77);
}

TEST(LeaderSkills, AProfessionChangeDropsTheOldProfessionsSkillsInEveryStatus)
{
    for (int status : {-2, -1, 0, 1, 4, 5}) {
        SCOPED_TRACE(status);
        LeaderWorld w;
        // The employer is -1 for lost, available and dead leaders and 0 otherwise, so each status
        // starts in a consistent state.
        w.place(2, kGovernor, static_cast<std::int8_t>(status), status == 5 || status < 0 ? -1 : 0, -1);
        leaders::setAllSkills(w.image(), 2);
        leaders::setProfession(w.image(), 2, kOfficer);
        EXPECT_EQ(leaders::countSkills(w.image(), 2).common, 20) << "the common skills stay";
        EXPECT_EQ(leaders::countSkills(w.image(), 2).special, 0);
        const ConstByteSpan skills = w.leader(2).bytes(L::kSkills);
        // Bytes 4–6 hold the special skills, and all must be cleared by the change of profession.
        EXPECT_EQ(skills[4] | skills[5] | skills[6], 0);
        // Choosing the profession it has changes nothing.
        leaders::setSkill(w.image(), 2, 34, true);
        leaders::setProfession(w.image(), 2, kOfficer);
        EXPECT_TRUE(leaders::hasSkill(w.image(), 2, 34));
    }
}

TEST(LeaderSkills, SkillsAreFoundByKeyOrShownName)
{
    LanguageTable texts;
    texts.build(1);
    struct Case {
        int profession;
        const char* name;
        int bit; // -1: none
    };
    // Lookup ignores case and surrounding spaces and accepts a key or the shown name. A trailing
    // star picks the starred variant, one bit higher. An empty name or a bare star finds nothing.
    const Case cases[] = {
        {kOfficer, "navigator", 40},
        {kOfficer, "Navigator*", 41},
        {kOfficer, " NAVIGATOR ", 40},
        {kGovernor, "navigator", -1},
        {kGovernor, "Taktik", 48},
        {kGovernor, "tactics*", 49},
        {kOfficer, "M\xF6rder", 0},
        {kGovernor, "assassin*", 1},
        {kOfficer, "", -1},
        {kOfficer, "*", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bit = leaders::skillBitByName(c.profession, c.name, texts);
        EXPECT_EQ(bit.value_or(-1), c.bit);
    }
}

TEST(LeaderSkills, DescriptionsAreFilledInTextuallyNeverAsFormats)
{
    struct Case {
        const char* description;
        const char* expected;
    };
    // Only the first %s becomes the name, the first %i the value, and %% becomes %. Everything
    // else, including printf conversions and a lone trailing %, is copied unchanged.
    const Case cases[] = {
        {"%s erhöht die Moral um %i%%.", "Kern erhöht die Moral um 12%."},
        {"%i Punkte", "12 Punkte"},
        {"%n%x%s%s%i%i%", "%n%xKern%s12%i%"},
        {"%5000000d %p %ls", "%5000000d %p %ls"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(leaders::describeSkill(c.description, "Kern", 12), c.expected);
    }
    // One description key exists per skill icon.
    EXPECT_EQ(leaders::descriptionKeys().size(), static_cast<std::size_t>(leaders::kSkillIcons));
}

TEST(LeaderPortraits, TheStripPicksAPortraitAndFollowsTheThirdCell)
{
    struct Case {
        int position;
        int x;
        int portrait;
        int positionAfter;
    };
    // The strip shows three cells 56 pixels wide from the position: x 0–55, 56–111 and 112–167. A
    // pick in the third cell advances the position by one. The position stays within 0..65 and the
    // last portrait is 66, so x 120 at position 65 hits nothing, and x -1 or 168 misses the strip.
    const Case cases[] = {
        {0, 10, 0, 0},
        {0, 60, 1, 0},
        {0, 120, 2, 1},
        {10, 55, 10, 10},
        {10, 56, 11, 10},
        {64, 120, 66, 65},
        {65, 120, -1, 65},
        {65, 60, 66, 65},
        {70, 0, 65, 65},
        {-3, 0, 0, 0},
        {0, -1, -1, 0},
        {0, 168, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " at " + std::to_string(c.x));
        const leaders::PortraitPick pick = leaders::pickPortrait(c.position, c.x);
        EXPECT_EQ(pick.portrait, c.portrait);
        EXPECT_EQ(pick.position, c.positionAfter);
    }
    LeaderWorld w;
    leaders::setPortrait(w.image(), 0, 66);
    // 67 lies beyond the last portrait and is refused, so 66 stays.
    leaders::setPortrait(w.image(), 0, 67);
    EXPECT_EQ(w.leader(0).get(L::kPortrait), 66);
}

TEST(LeaderRelease, ReleasingAllAsksFirstAndKeepsTheDeadAndTheLost)
{
    LeaderWorld w;
    w.place(0, kOfficer, L::kAssigned, 0, 0, 3);
    w.place(1, kGovernor, L::kAssigned, 1, 1);
    w.place(2, kOfficer, L::kDead, 0, -1);
    w.place(3, kGovernor, L::kLost, -1, 1);
    w.place(4, kOfficer, L::kWaitingForHire, 1, -1, 12);
    const SaveImage before = w.image();

    // ScriptedAnswers replies in order and records every question it was asked.
    ScriptedAnswers no{Answer::No};
    // Answering No returns false and leaves every byte of the image as it was. Exactly one
    // question is asked.
    EXPECT_FALSE(leaders::releaseAll(w.image(), no));
    EXPECT_TRUE(w.image() == before);
    ASSERT_EQ(no.asked().size(), 1u);
    EXPECT_EQ(no.asked()[0].textId, leaders::kReleaseAllQuestion);

    ScriptedAnswers yes{Answer::Yes};
    EXPECT_TRUE(leaders::releaseAll(w.image(), yes));
    // Assigned, pool and waiting leaders become available with no employer, location or turns. The
    // dead leader and the lost leader, with its location, stay as they were.
    for (int i : {0, 1, 4}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.leader(i).get(L::kStatus), L::kAvailable);
        EXPECT_EQ(w.leader(i).get(L::kEmployer), -1);
        EXPECT_EQ(w.leader(i).get(L::kLocation), -1);
        EXPECT_EQ(w.leader(i).get(L::kTurns), 0);
    }
    EXPECT_EQ(w.leader(2).get(L::kStatus), L::kDead);
    EXPECT_EQ(w.leader(3).get(L::kStatus), L::kLost);
    EXPECT_EQ(w.leader(3).get(L::kLocation), 1);
    // Releasing also clears Falke's commander and Bert's colony-leader slot at Tau. Tau keeps its
    // hero special, which belongs to the lost leader.
    EXPECT_EQ(w.ship(w.falke).get(ShipRecord::kCommander), -1);
    EXPECT_EQ(w.star(w.tau).get(StarRecord::kColonyLeaders, 1), StarRecord::kNoLeader);
    EXPECT_EQ(w.star(w.tau).get(StarRecord::kSpecial), StarRecord::kSpecialHero);
    EXPECT_TRUE(leaders::danglingReferences(w.image()).empty());
}

TEST(LeaderCleanUp, OkLeavesEveryLeaderConsistent)
{
    struct Case {
        const char* what;
        std::uint8_t profession;
        std::int8_t status;
        std::int8_t employer;
        std::int16_t location;
        std::uint8_t turns;
        int status2, employer2, location2, turns2;
    };
    const Case cases[] = {
        {"assigned officer without location joins the pool", kOfficer, 1, 0, -1, 4, 0, 0, -1, 0},
        {"assigned leader without employer becomes available", kOfficer, 1, -1, -1, 4, -1, -1, -1, 0},
        {"assigned leader without employer leaves its post", kGovernor, 1, -1, 0, 4, -1, -1, -1, 0},
        {"assigned officer on his ship stays", kOfficer, 1, 0, 0, 4, 1, 0, 0, 4},
        {"lost leader on a system loses employer and turns", kGovernor, 5, 1, 2, 6, 5, -1, 2, 0},
        {"lost leader nowhere becomes available", kGovernor, 5, 1, -1, 6, -1, -1, -1, 0},
        {"pool leader loses location and turns", kOfficer, 0, 1, 2, 6, 0, 1, -1, 0},
        {"pool leader without employer becomes available", kOfficer, 0, -1, 2, 6, -1, -1, -1, 0},
        {"an employer beyond the players counts as none", kOfficer, 0, 12, -1, 0, -1, -1, -1, 0},
        {"waiting leader keeps the turns", kGovernor, 4, 0, 1, 6, 4, 0, -1, 6},
        {"waiting leader without employer becomes available", kGovernor, 4, -1, -1, 6, -1, -1, -1, 0},
        {"available leader is nobody's", kOfficer, -1, 1, 1, 6, -1, -1, -1, 0},
        {"dead leader stays dead and nobody's", kOfficer, -2, 1, 1, 6, -2, -1, -1, 0},
        {"an unknown status is left alone", kOfficer, 3, 1, 1, 6, 3, 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeaderWorld w;
        const RecordRef<L> l = w.leader(7);
        l.set(L::kProfession, c.profession);
        l.set(L::kStatus, c.status);
        l.set(L::kEmployer, c.employer);
        l.set(L::kLocation, c.location);
        l.set(L::kTurns, c.turns);
        // setReference runs on leader 7 before cleanUp, so any reference it writes from the
        // leader's fields is present when cleanUp runs.
        leaders::setReference(w.image(), 7);
        leaders::cleanUp(w.image());
        EXPECT_EQ(l.get(L::kStatus), c.status2);
        EXPECT_EQ(l.get(L::kEmployer), c.employer2);
        EXPECT_EQ(l.get(L::kLocation), c.location2);
        EXPECT_EQ(l.get(L::kTurns), c.turns2);
        EXPECT_TRUE(leaders::danglingReferences(w.image()).empty());
        // cleanUp must be idempotent: a second run on its own result leaves the image byte for
        // byte the same.
        const SaveImage once = w.image();
        leaders::cleanUp(w.image());
        EXPECT_TRUE(w.image() == once) << "a second clean-up changes nothing";
    }
}

// A pool leader has no location, so cleanUp also resets a ship's commander that still names it,
// setting it to -1.
TEST(LeaderCleanUp, APoolLeaderStillNamedByItsShipIsTakenOffIt)
{
    LeaderWorld w;
    w.place(7, kOfficer, L::kOfficerPool, 0, 1);
    w.ship(w.adler).set(ShipRecord::kCommander, 7);
    leaders::cleanUp(w.image());
    EXPECT_EQ(w.ship(w.adler).get(ShipRecord::kCommander), -1);
}

} // namespace
} // namespace kesr
