/*
 * Tests the diplomacy operations on save images built with ImageBuilder. The areas covered are the
 * mapping between a player's seven slots and the other civilizations, relation bands and levels,
 * and relations typed or chosen and written on both sides. Spy and defensive-agent bytes pack a
 * count into bits 0..5 beside two kept high bits. Ignore bits are one-sided, and slot views and
 * the treaty, tribute and amount setters are also covered. Each test builds a fresh image with
 * players(), edits it through the diplomacy functions and reads fields back through PlayerRecord;
 * cases that must change nothing compare the whole image with a copy taken before. Relation,
 * treaty status, tribute, amounts and ignore bits are indexed by the other player's number, spy
 * bytes by slot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "records/PlayerRecord.h"
#include "diplomacy/DiplomacyOps.h"

namespace kesr {
namespace {

namespace dip = diplomacy;
using P = PlayerRecord;

// Mutable view of record p in the image's player table; tests read and write fields through it by
// PlayerRecord field constant and optional index.
RecordRef<PlayerRecord> player(SaveImage& image, int p) { return record<PlayerRecord>(image, p); }

// `count` civilizations named after their number.
SaveImage players(int count)
{
    test::ImageBuilder b;
    // Names are taken in order, so players(3) gives Anna, Bert and Cleo with civilizations Volk0,
    // Volk1 and Volk2; the array holds eight leaders.
    const char* leaders[] = {"Anna", "Bert", "Cleo", "Dora", "Emil", "Fritz", "Gina", "Hugo"};
    for (int p = 0; p < count; ++p)
        b.player(leaders[p], std::string("Volk") + std::to_string(p));
    // Each call builds a new image, so no test shares state with another.
    return b.take();
}

// The relation field is indexed by the other player's number, not by slot: relation(image, 2, 5)
// reads entry 5 of player 2's record.
int relation(SaveImage& image, int p, int o) { return player(image, p).get(P::kRelation, o); }

TEST(DiplomacySlots, SkipTheSelectedPlayerAndMapBack)
{
    struct Case {
        int player;
        int slot;
        // -1 means no civilization is mapped, because the slot or the player lies outside its
        // range.
        int other;
    };
    // Slot s of player p holds player s when s < p and s + 1 otherwise: player 3's slot 2 is
    // player 2, its slot 3 is player 4. With slots 0..6, player 0's slot 6 is player 7 and slot 7
    // is invalid; players outside 0..7 map nothing.
    const Case cases[] = {
        {0, 0, 1},
        {0, 6, 7},
        {3, 2, 2},
        {3, 3, 4},
        {7, 6, 6},
        {7, 0, 0},
        {0, 7, -1},
        {0, -1, -1},
        {8, 0, -1},
        {-1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " slot " << c.slot);
        // slotPlayer works on numbers alone, without an image, so the player count of a save plays
        // no part here.
        EXPECT_EQ(dip::slotPlayer(c.player, c.slot), c.other);
        // slotOf is checked as the inverse only where a civilization exists, since -1 has nothing
        // to map back.
        if (c.other >= 0) {
            EXPECT_EQ(dip::slotOf(c.player, c.other), c.slot);
        }
    }
    EXPECT_EQ(dip::slotOf(4, 4), -1) << "a civilization has no slot for itself";
    EXPECT_EQ(dip::slotOf(4, 8), -1);
}

TEST(DiplomacyLevels, ValuesShowTheLevelOfTheirBand)
{
    struct Case {
        int value;
        int entry;
    };
    // Entries run from 0 at the top (92..100) to 16 at the bottom. Band edges lie between -91/-90,
    // -79/-78, -7/-6, 7/8 and 91/92, so entry 8 spans -6..7. Values below -100 still fall into
    // entry 16, while values above 100 give -1.
    const Case cases[] = {
        {-128, 16},
        {-100, 16},
        {-91, 16},
        {-90, 15},
        {-79, 15},
        {-78, 14},
        {-40, 11},
        {-7, 9},
        {-6, 8},
        {0, 8},
        {7, 8},
        {8, 7},
        {50, 4},
        {91, 1},
        {92, 0},
        {100, 0},
        {101, -1},
        {127, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dip::levelEntry(c.value), c.entry);
    }
    // Every level stores a value that shows that level again.
    for (int e = 0; e < dip::kRelationLevels; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(dip::levelEntry(dip::levelValue(e)), e);
    }
    // Level 11 stores -35, inside the same band as -40; an entry past the table such as 17 yields
    // 0.
    EXPECT_EQ(dip::levelValue(11), -35);
    EXPECT_EQ(dip::levelValue(17), 0);
}

TEST(DiplomacyRelation, TypedValuesAreWrittenOnBothSides)
{
    struct Case {
        const char* typed;
        int own; // before: 2's relation to 5 is 12, 5's to 2 is -3
        int other;
        bool rewritten;
        const char* shown;
    };
    // A number is clamped to -100..100 and written on both sides. Text comes back only when the
    // field must show something other than what was typed, such as the clamped bound. Empty input
    // and a lone minus sign leave both sides as they were.
    const Case cases[] = {
        {"-40", -40, -40, false, ""},
        {"150", 100, 100, true, "100"},
        {"-300", -100, -100, true, "-100"},
        {"4x", 12, 12, true, "12"}, // not a number: this side's value, now on both
        {"", 12, -3, false, ""},    // nothing typed yet: nothing changes
        {"-", 12, -3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh six-player image per case, so every case starts from the same pair of values 12
        // and -3.
        SaveImage image = players(6);
        player(image, 2).set(P::kRelation, 5, 12);
        player(image, 5).set(P::kRelation, 2, -3);
        const BoundedResult r = dip::commitRelation(image, 2, 5, c.typed);
        EXPECT_EQ(relation(image, 2, 5), c.own);
        EXPECT_EQ(relation(image, 5, 2), c.other);
        EXPECT_EQ(r.text.has_value(), c.rewritten);
        if (r.text) {
            EXPECT_EQ(*r.text, c.shown);
        }
    }
}

TEST(DiplomacyRelation, ALevelStoresItsValueOnBothSidesAndBothShowIt)
{
    SaveImage image = players(6);
    dip::commitRelation(image, 2, 5, "-40");
    // -40 lies in band 11, and both sides show it because the value was mirrored.
    EXPECT_EQ(dip::slotViews(image, 2)[4].level, 11) << "player 5 sits in slot 4 of player 2";
    EXPECT_EQ(dip::slotViews(image, 5)[2].level, 11);

    // Choosing level 2 from player 5's side stores that level's value 70 on both records.
    dip::chooseLevel(image, 5, 2, 2);
    EXPECT_EQ(relation(image, 2, 5), 70);
    EXPECT_EQ(relation(image, 5, 2), 70);
    // Entries 17 and -1 lie outside the table and are ignored; comparing with the copy shows
    // nothing else was touched.
    const SaveImage before = image;
    dip::chooseLevel(image, 5, 2, 17);
    dip::chooseLevel(image, 5, 2, -1);
    EXPECT_TRUE(image == before);
}

// Every pairwise operation, for the guard against pairs that are no two civilizations.
const std::vector<std::pair<const char*, std::function<void(SaveImage&, int, int)>>>& pairOperations()
{
    // Built once on first call as a function-local static. Each entry binds one pairwise operation
    // to fixed arguments whose effect differs from a fresh image, so the check on a real pair can
    // see the write.
    static const std::vector<std::pair<const char*, std::function<void(SaveImage&, int, int)>>> ops = {
        {"relation", [](SaveImage& i, int p, int o) { dip::setRelation(i, p, o, 50); }},
        {"typed relation", [](SaveImage& i, int p, int o) { dip::commitRelation(i, p, o, "50"); }},
        {"level", [](SaveImage& i, int p, int o) { dip::chooseLevel(i, p, o, 0); }},
        {"ignore", [](SaveImage& i, int p, int o) { dip::setIgnored(i, p, o, true); }},
        {"status", [](SaveImage& i, int p, int o) { dip::setTreatyStatus(i, p, o, 6); }},
        {"tribute", [](SaveImage& i, int p, int o) { dip::toggleTribute(i, p, o, dip::Tribute::TenPercent); }},
        {"research", [](SaveImage& i, int p, int o) { dip::toggleResearchTreaty(i, p, o); }},
        {"trade", [](SaveImage& i, int p, int o) { dip::setTradeTreaty(i, p, o, true); }},
        {"amount", [](SaveImage& i, int p, int o) { dip::setAmount(i, p, o, dip::Amount::Trade, 9, true); }},
        {"typed amount",
            [](SaveImage& i, int p, int o) { dip::commitAmount(i, p, o, dip::Amount::Research, "9", true); }},
    };
    return ops;
}

TEST(DiplomacyPairs, NothingIsWrittenForItselfOrForRecordsPastThePlayerCount)
{
    struct Pair {
        int player;
        int other;
    };
    // Three civilizations; records 3..7 lie past the player count.
    const Pair bad[] = {{1, 1}, {0, 3}, {3, 0}, {0, 7}, {-1, 0}, {0, -1}, {0, 8}, {8, 0}, {2, 200}};
    // Every operation meets every bad pair on its own fresh image: the same player twice, a record
    // at or past the count of three, negative numbers and numbers past the eight-record table.
    for (const auto& [name, op] : pairOperations()) {
        for (const Pair& pair : bad) {
            SCOPED_TRACE(testing::Message() << name << " " << pair.player << "/" << pair.other);
            SaveImage image = players(3);
            const SaveImage before = image;
            op(image, pair.player, pair.other);
            EXPECT_TRUE(image == before);
        }
        SCOPED_TRACE(name);
        SaveImage image = players(3);
        const SaveImage before = image;
        // Players 0 and 2 both exist, so an operation that refused every pair would fail here.
        op(image, 0, 2);
        EXPECT_FALSE(image == before) << "a real pair is written";
    }
}

TEST(DiplomacySpies, CountAndMissionShareOneByte)
{
    SaveImage image = players(4);
    // 0x85 holds a count of 5 in bits 0..5 and mission 2 in bits 6..7 (0x85 >> 6); slot 2 of
    // player 1 is player 3.
    player(image, 1).set(P::kSpies, 2, 0x85);
    const auto view = dip::slotViews(image, 1);
    EXPECT_EQ(view[2].other, 3);
    EXPECT_EQ(view[2].spies, 5);
    EXPECT_EQ(view[2].mission, 2) << "hide";

    struct Case {
        const char* what;
        std::function<void(SaveImage&)> op;
        std::uint8_t expected;
    };
    // Worked values: 12 under the kept mission bits 0x80 gives 0x8C; 70 and 99 clamp to 63, giving
    // 0xBF; -4 clamps to 0, leaving 0x80; mission 1 replaces only the top bits, giving 0x45;
    // mission 3 changes nothing.
    const Case cases[] = {
        {"typed count keeps the mission", [](SaveImage& i) { dip::commitSpies(i, 1, 2, "12"); }, 0x8C},
        {"typed count is clamped", [](SaveImage& i) { dip::commitSpies(i, 1, 2, "70"); }, 0xBF},
        {"negative count", [](SaveImage& i) { dip::commitSpies(i, 1, 2, "-4"); }, 0x80},
        {"set count", [](SaveImage& i) { dip::setSpies(i, 1, 2, 99); }, 0xBF},
        {"mission keeps the count", [](SaveImage& i) { dip::setMission(i, 1, 2, 1); }, 0x45},
        {"mission out of range", [](SaveImage& i) { dip::setMission(i, 1, 2, 3); }, 0x85},
        {"slot past the civilizations", [](SaveImage& i) { dip::setSpies(i, 1, 3, 9); }, 0x85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a copy, so all of them start from 0x85 in slot 2.
        SaveImage edited = image;
        c.op(edited);
        EXPECT_EQ(player(edited, 1).get(P::kSpies, 2), c.expected);
        // Slot 3 stays 0 in every case, so no operation spills into the neighbouring byte.
        EXPECT_EQ(player(edited, 1).get(P::kSpies, 3), 0);
    }
}

TEST(DiplomacySpies, DefensiveAgentsKeepTheHighBits)
{
    struct Case {
        const char* typed;
        std::uint8_t before;
        std::uint8_t after;
        bool rewritten;
    };
    // One defensive-agents byte per player, count in bits 0..5; bits 6 and 7 survive a typed
    // count. Over 0xC5, typing 20 gives 0xC0 | 20 = 0xD4. Typing 64 clamps to 63, giving 0x7F and
    // rewritten text. Text that is no number keeps the byte but rewrites the field, and empty
    // input does neither.
    const Case cases[] = {
        {"20", 0xC5, 0xD4, false},
        {"64", 0x40, 0x7F, true},
        {"x", 0x43, 0x43, true},
        {"", 0x43, 0x43, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SaveImage image = players(2);
        player(image, 0).set(P::kDefensiveAgents, c.before);
        const BoundedResult r = dip::commitDefensiveAgents(image, 0, c.typed);
        EXPECT_EQ(player(image, 0).get(P::kDefensiveAgents), c.after);
        EXPECT_EQ(r.text.has_value(), c.rewritten);
        // defensiveAgents reports only the count bits, so 0xD4 reads as 20.
        EXPECT_EQ(dip::defensiveAgents(image, 0), c.after & 0x3F);
    }
}

TEST(DiplomacySpies, RecallingBringsSpiesHomeUpToSixtyThree)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> spies; // slots 0..
        std::uint8_t agents;
        std::uint8_t agentsAfter;
        int lost;
    };
    // Player 3 of eight has seven slots. First case: counts 20, 15 (0x40 | 15 keeps its mission)
    // and 5 make 40 spies; with 30 agents that is 70, capped at 63, so 7 are lost and returned.
    // The last case adds 7 * 63 spies to 63 agents and loses every spy brought home.
    const Case cases[] = {
        {"40 spies, 30 agents", {20, 0x40 | 15, 5}, 30, 63, 7},
        {"high bits of the agents stay", {0x80 | 3, 4}, 0x80 | 10, 0x80 | 17, 0},
        {"nothing abroad", {}, 0x40 | 63, 0x40 | 63, 0},
        {"all seven slots", {63, 63, 63, 63, 63, 63, 63}, 63, 63, 7 * 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveImage image = players(8);
        const RecordRef<PlayerRecord> own = player(image, 3);
        for (std::size_t s = 0; s < c.spies.size(); ++s)
            own.set(P::kSpies, static_cast<int>(s), c.spies[s]);
        own.set(P::kDefensiveAgents, c.agents);
        EXPECT_EQ(dip::recallAllAgents(image, 3), c.lost);
        EXPECT_EQ(own.get(P::kDefensiveAgents), c.agentsAfter);
        for (std::size_t s = 0; s < c.spies.size(); ++s)
            EXPECT_EQ(own.get(P::kSpies, static_cast<int>(s)), c.spies[s] & 0xC0) << "slot " << s;
    }
}

TEST(DiplomacySpies, RemovingClearsEveryCountAndKeepsTheMissions)
{
    SaveImage image = players(3);
    const RecordRef<PlayerRecord> own = player(image, 0);
    // Unlike recalling, removal clears the defensive byte completely, high bits included, while
    // the spy bytes keep their mission bits.
    own.set(P::kDefensiveAgents, 0x40 | 12);
    own.set(P::kSpies, 0, 0x80 | 7);
    own.set(P::kSpies, 6, 0x40 | 1);
    dip::removeAllAgents(image, 0);
    EXPECT_EQ(own.get(P::kDefensiveAgents), 0);
    EXPECT_EQ(own.get(P::kSpies, 0), 0x80);
    EXPECT_EQ(own.get(P::kSpies, 6), 0x40);
    EXPECT_EQ(dip::recallAllAgents(image, 5), 0) << "no such civilization";
}

TEST(DiplomacyIgnore, SetsOnlyTheOwnBit)
{
    SaveImage image = players(4);
    // One kIgnored byte per player with a bit per other player number; the preset 0x80 shows that
    // other bits are kept. Setting players 0 and 3 gives 0x80 | 0x01 | 0x08 = 0x89.
    player(image, 2).set(P::kIgnored, 0x80);
    dip::setIgnored(image, 2, 0, true);
    dip::setIgnored(image, 2, 3, true);
    EXPECT_EQ(player(image, 2).get(P::kIgnored), 0x89);
    EXPECT_EQ(player(image, 0).get(P::kIgnored), 0) << "ignoring is one-sided";
    dip::setIgnored(image, 2, 0, false);
    EXPECT_EQ(player(image, 2).get(P::kIgnored), 0x88);
    // In slot terms, player 2's slot 2 is player 3, still ignored, and slot 0 is player 0, no
    // longer ignored.
    EXPECT_TRUE(dip::slotViews(image, 2)[2].ignored);
    EXPECT_FALSE(dip::slotViews(image, 2)[0].ignored);
}

TEST(DiplomacyView, SlotsShowTheOthersAndStayEmptyPastThem)
{
    SaveImage image = players(3);
    const RecordRef<PlayerRecord> own = player(image, 1);
    // With three players, player 1's slot 0 is player 0 and slot 1 is player 2. Treaty status and
    // relation are set by player number, spies by slot, and each appears in the slot holding that
    // player.
    own.set(P::kTreatyStatus, 2, 6);
    own.set(P::kRelation, 0, -55);
    own.set(P::kSpies, 1, 0x40 | 9);
    own.set(P::kSpies, 4, 33); // a stale byte of a slot nobody holds
    player(image, 2).set(P::kDefeated, 1);
    player(image, 2).set(P::kRace, 200);

    const auto view = dip::slotViews(image, 1);
    EXPECT_EQ(view[0].other, 0);
    EXPECT_EQ(view[0].leaderName, "Anna");
    EXPECT_EQ(view[0].civilizationName, "Volk0");
    EXPECT_EQ(view[0].relation, -55);
    // -55 lands in entry 13, two entries below -40's entry 11.
    EXPECT_EQ(view[0].level, 13) << "-55 is the top of its band";
    EXPECT_EQ(view[1].other, 2);
    EXPECT_TRUE(view[1].defeated);
    EXPECT_EQ(view[1].race, -1) << "a race without a portrait";
    EXPECT_EQ(view[1].treatyStatus, 6);
    EXPECT_EQ(view[1].spies, 9);
    EXPECT_EQ(view[1].mission, 1);
    // Slots 2..6 hold nobody, so they report other -1, and the stale byte in slot 4 reads as no
    // spies.
    for (int s = 2; s < dip::kSlots; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(view[static_cast<std::size_t>(s)].other, -1);
        EXPECT_EQ(view[static_cast<std::size_t>(s)].spies, 0);
    }
    // usedSlots counts the other existing players: two for player 1 of three, none for player 3,
    // which is not among them.
    EXPECT_EQ(dip::usedSlots(image, 1), 2);
    EXPECT_EQ(dip::usedSlots(image, 3), 0);

    // A corrupt player count is clamped to the table.
    record<ImageRecord>(image).set(ImageRecord::kPlayerCount, 40);
    // A count of 40 is held to the eight-record table, leaving seven others; a negative count
    // leaves none, and slot 0 is then empty.
    EXPECT_EQ(dip::usedSlots(image, 0), 7);
    record<ImageRecord>(image).set(ImageRecord::kPlayerCount, -2);
    EXPECT_EQ(dip::usedSlots(image, 0), 0);
    EXPECT_EQ(dip::slotViews(image, 0)[0].other, -1);
}

TEST(DiplomacyTreaties, StatusAndFlagsAreMirrored)
{
    SaveImage image = players(4);
    // Status is stored by player number on both records; 7 lies outside 0..6 and is refused, so 4
    // remains.
    dip::setTreatyStatus(image, 1, 3, 4);
    EXPECT_EQ(player(image, 1).get(P::kTreatyStatus, 3), 4);
    EXPECT_EQ(player(image, 3).get(P::kTreatyStatus, 1), 4);
    dip::setTreatyStatus(image, 1, 3, 7);
    EXPECT_EQ(player(image, 1).get(P::kTreatyStatus, 3), 4) << "no such status";

    // The other side follows this side's new flag, whatever it held before.
    player(image, 3).set(P::kResearchTreaty, 1, 1);
    // Player 1 held 0 and player 3 held 1; toggling flips player 1 to 1 and copies that value, so
    // the pair agrees again.
    dip::toggleResearchTreaty(image, 1, 3);
    EXPECT_TRUE(dip::treaties(image, 1, 3).research);
    EXPECT_TRUE(dip::treaties(image, 3, 1).research);
    dip::toggleResearchTreaty(image, 1, 3);
    EXPECT_FALSE(dip::treaties(image, 3, 1).research);

    // Toggling works from either side of the pair.
    dip::toggleTradeTreaty(image, 3, 1);
    EXPECT_TRUE(dip::treaties(image, 1, 3).trade);
    EXPECT_TRUE(dip::treaties(image, 3, 1).trade);
}

TEST(DiplomacyTreaties, TributeBoxesReplaceOrEndTheTribute)
{
    struct Case {
        int before;
        dip::Tribute box;
        int after;
    };
    // 0 means none, 1 five percent, 2 ten percent. Checking a box that already holds its value
    // ends the tribute (1 plus five gives 0). Any other value, even a corrupt -7, is replaced by
    // the box's value. In every case both sides end with the same number.
    const Case cases[] = {
        {0, dip::Tribute::FivePercent, 1},
        {1, dip::Tribute::TenPercent, 2},
        {2, dip::Tribute::TenPercent, 0},
        {1, dip::Tribute::FivePercent, 0},
        {2, dip::Tribute::FivePercent, 1},
        {-7, dip::Tribute::TenPercent, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + box " << static_cast<int>(c.box));
        SaveImage image = players(2);
        player(image, 0).set(P::kTribute, 1, static_cast<std::int16_t>(c.before));
        dip::toggleTribute(image, 0, 1, c.box);
        EXPECT_EQ(player(image, 0).get(P::kTribute, 1), c.after);
        EXPECT_EQ(player(image, 1).get(P::kTribute, 0), c.after);
    }
}

TEST(DiplomacyTreaties, AmountsAreClampedAndMirroredOnlyWhenAsked)
{
    struct Case {
        dip::Amount amount;
        const char* typed;
        bool mirror;
        int own;
        int other; // before: 44
        bool rewritten;
    };
    // Player 2 holds 3 toward 0 and player 0 holds 44 toward 2. Numbers clamp to -128..127 and
    // reach player 0 only with mirror, and empty input changes nothing. Text that is no number
    // returns player 2's 3 as the shown text and, when mirrored, writes it onto player 0.
    const Case cases[] = {
        {dip::Amount::Trade, "-5", false, -5, 44, false},
        {dip::Amount::Trade, "-5", true, -5, -5, false},
        {dip::Amount::Research, "300", false, 127, 44, true},
        {dip::Amount::Research, "-300", true, -128, -128, true},
        {dip::Amount::Research, "", true, 3, 44, false},
        {dip::Amount::Trade, "zehn", true, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << (c.mirror ? " mirrored" : ""));
        SaveImage image = players(3);
        // field is the amount under edit; otherField is the other kind, which must still read 0
        // afterwards.
        const auto field = c.amount == dip::Amount::Trade ? P::kTradeAmount : P::kResearchAmount;
        const auto otherField = c.amount == dip::Amount::Trade ? P::kResearchAmount : P::kTradeAmount;
        player(image, 2).set(field, 0, 3);
        player(image, 0).set(field, 2, 44);
        const BoundedResult r = dip::commitAmount(image, 2, 0, c.amount, c.typed, c.mirror);
        EXPECT_EQ(player(image, 2).get(field, 0), c.own);
        EXPECT_EQ(player(image, 0).get(field, 2), c.other);
        EXPECT_EQ(player(image, 2).get(otherField, 0), 0) << "the other amount stays";
        EXPECT_EQ(r.text.has_value(), c.rewritten);
    }
}

} // namespace
} // namespace kesr
