/*
 * Reads player data back through civilizations::profile, otherHolders, flagColour and saveName
 * after raw fields are set with ImageBuilder and RecordRef. The cases cover name fields without a
 * terminator, records past the player count and colour indices outside the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageBuilder.h"
#include "records/ImageOps.h"
#include "civilizations/CivilizationOps.h"
#include "civilizations/FlagColours.h"
#include "records/PlayerRecord.h"

namespace kesr {
namespace {

// Shorthand for the PlayerRecord at index p of an image.
RecordRef<PlayerRecord> player(SaveImage& image, int p) { return record<PlayerRecord>(image, p); }

TEST(CivilizationProfile, ReadsEveryFieldThePageShows)
{
    test::ImageBuilder b;
    b.player("Anna", "Volk");
    b.player("Bert", "Horde");
    const RecordRef<PlayerRecord> rec = player(b.image(), 1);
    // A defeated byte of 7 reads as true, and the untouched player 0 checked below reads as false.
    rec.set(PlayerRecord::kDefeated, 7);
    rec.set(PlayerRecord::kRace, 12);
    rec.set(PlayerRecord::kFlagColour, 5);
    rec.set(PlayerRecord::kPersonality, 6);
    // kHumanObjective comes back from profile as objective 100.
    rec.set(PlayerRecord::kObjective, PlayerRecord::kHumanObjective);
    rec.set(PlayerRecord::kGovernment, 3);
    rec.set(PlayerRecord::kCapital, 42);
    // Largest 32-bit value, to show the treasury is read at full width.
    rec.set(PlayerRecord::kTreasury, 2147483647);
    rec.set(PlayerRecord::kTaxRate, 40);
    rec.set(PlayerRecord::kFreighters, 10);
    rec.set(PlayerRecord::kFreeFreighters, -1);

    const civilizations::Profile p = civilizations::profile(b.image(), 1);
    EXPECT_EQ(p.leaderName, "Bert");
    EXPECT_EQ(p.civilizationName, "Horde");
    EXPECT_TRUE(p.defeated);
    EXPECT_EQ(p.race, 12);
    EXPECT_EQ(p.flagColour, 5);
    EXPECT_EQ(p.personality, 6);
    EXPECT_EQ(p.objective, 100);
    EXPECT_EQ(p.government, 3);
    EXPECT_EQ(p.capitalPlanet, 42);
    EXPECT_EQ(p.treasury, 2147483647);
    EXPECT_EQ(p.taxRate, 40);
    EXPECT_EQ(p.freighters, 10);
    EXPECT_EQ(p.freeFreighters, -1);
    EXPECT_FALSE(civilizations::profile(b.image(), 0).defeated);

    // Beyond the player count there is no record to read.
    const civilizations::Profile none = civilizations::profile(b.image(), 2);
    EXPECT_TRUE(none.leaderName.empty());
    // A missing record reports capital -1, not planet 0.
    EXPECT_EQ(none.capitalPlanet, -1);
}

TEST(CivilizationProfile, NamesWithoutTerminatorStopAtTheirField)
{
    test::ImageBuilder b;
    b.player();
    const RecordRef<PlayerRecord> rec = player(b.image(), 0);
    // Both names filled to the last byte, the civilization name running into the defeated flag.
    for (auto& c : rec.bytes(PlayerRecord::kLeaderName))
        c = 'L';
    for (auto& c : rec.bytes(PlayerRecord::kCivilizationName))
        c = 'C';
    const civilizations::Profile p = civilizations::profile(b.image(), 0);
    // With no zero byte in either field, the leader name gives 19 characters and the civilization
    // name 14.
    EXPECT_EQ(p.leaderName, std::string(19, 'L'));
    EXPECT_EQ(p.civilizationName, std::string(14, 'C'));
}

TEST(CivilizationProfile, OtherHoldersOfAColour)
{
    test::ImageBuilder b;
    // Players 0 and 2 share colour 2, so each of them sees one other holder.
    const int colours[] = {2, 5, 2, 7};
    for (int i = 0; i < 4; ++i) {
        b.player();
        player(b.image(), i).set(PlayerRecord::kFlagColour, static_cast<std::uint8_t>(colours[i]));
    }
    // A record behind the player count holds colour 7 as well and does not count.
    player(b.image(), 4).set(PlayerRecord::kFlagColour, 7);
    struct Case {
        int player;
        int colour;
        int holders;
    };
    // Fields are asking player, colour and expected count. Player 1 asking about colour 2 counts
    // players 0 and 2. Player -1 excludes nobody and also gets 2. Player 3 asking about 7 gets 0,
    // because the record at index 4 lies past the player count.
    const Case cases[] = {{0, 2, 1}, {1, 2, 2}, {2, 5, 1}, {1, 5, 0}, {0, 7, 1}, {3, 7, 0}, {0, 0, 0}, {-1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " colour " << c.colour);
        EXPECT_EQ(civilizations::otherHolders(b.image(), c.player, c.colour), c.holders);
    }
}

TEST(FlagColours, TableAndBytesOutsideIt)
{
    // Indices 0 to 7 come from the table; 8 and -1 fall outside it and give {0, 0, 0}.
    EXPECT_EQ(civilizations::flagColour(0), (civilizations::Rgb{255, 0, 0}));
    EXPECT_EQ(civilizations::flagColour(3), (civilizations::Rgb{169, 169, 169}));
    EXPECT_EQ(civilizations::flagColour(5), (civilizations::Rgb{192, 127, 0}));
    EXPECT_EQ(civilizations::flagColour(6), (civilizations::Rgb{221, 127, 255}));
    EXPECT_EQ(civilizations::flagColour(7), (civilizations::Rgb{255, 192, 0}));
    EXPECT_EQ(civilizations::flagColour(8), (civilizations::Rgb{0, 0, 0}));
    EXPECT_EQ(civilizations::flagColour(-1), (civilizations::Rgb{0, 0, 0}));
}

TEST(SaveName, UpToTheTerminatorAndAtMost36Characters)
{
    test::ImageBuilder b;
    b.setSaveName("Runde eins");
    EXPECT_EQ(saveName(b.image()), "Runde eins");
    // Filling the whole field with no terminator still yields exactly 36 characters.
    for (auto& c : b.fields().bytes(ImageRecord::kSaveName))
        c = 'x';
    EXPECT_EQ(saveName(b.image()), std::string(36, 'x'));
}

} // namespace
} // namespace kesr
