/*
 * Checks the script commands for abilities and creativity against the dialog's own functions. Each
 * case builds two equal images from Civilizations. It runs the commands on one, and the matching
 * loadAbilities, clickOption, applyPreset and storeAbilities calls on the other, then compares the
 * bytes. Other tests check the notes a store reports, that a refused run leaves the image as it
 * was, and that random abilities follow the seed. The program-wide generator is reseeded to 1
 * before each build and at the end, because the uncreative technology pick draws from it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "core/Random.h"
#include "civilizations/Abilities.h"
#include "records/PlayerRecord.h"
#include "research/ResearchOps.h"
#include "records/ShipRecord.h"
#include "script/Registry.h"
#include "script/Runner.h"
#include "ScriptLines.h"

using kesr::test::runCommands;

namespace kesr {
namespace {

using civilizations::AbilitySelection;

// Three civilizations under "Diktatur": player 0 of race 8 (whose standard set holds
// "Kriegsherren") with two ships, player 1 of race 5, player 2 of race 13, which has no
// standard set, with "+100% Zuwachs" and "Telepathisch".
struct Civilizations {
    test::ImageBuilder b;
    Civilizations()
    {
        const int sol = b.star("Sol");
        for (const char* name : {"Anna", "Bert", "Cleo"})
            b.player(name);
        const int races[] = {8, 5, 13};
        for (int p = 0; p < 3; ++p) {
            // Every player gets government 2. The race bytes choose the standard set that "preset"
            // applies, race 8 for player 0.
            b.record<PlayerRecord>(p).set(PlayerRecord::kGovernment, 2);
            b.record<PlayerRecord>(p).set(PlayerRecord::kRace, static_cast<std::uint8_t>(races[p]));
        }
        b.record<PlayerRecord>(2).set(PlayerRecord::kGradedAbilities, 0, std::int8_t{100});
        b.record<PlayerRecord>(2).set(
            PlayerRecord::kSpecialAbilities, 60 - civilizations::kFirstSpecial - 1, std::int8_t{1});
        // Two crews of player 0 and one of player 1, all at level 2, give the warlord ability of
        // race 8's set crews to move.
        for (int owner : {0, 0, 1}) {
            const int ship = b.ship(owner, 0, sol);
            b.record<ShipRecord>(ship).set(ShipRecord::kCrewLevel, 2);
        }
        // Technologies for the uncreative pick to choose from.
        for (int t = 1; t <= 203; ++t)
            b.record<PlayerRecord>(0).set(PlayerRecord::kTechStatus, t, 1);
    }
    SaveImage& image() { return b.image(); }
};

// The dialog's steps: the picks loaded, changed by `change`, stored with `answers`.
void throughDialog(SaveImage& image, int player, const std::function<void(AbilitySelection&)>& change,
    std::initializer_list<Answer> answers = {}, std::uint32_t seconds = 0)
{
    AbilitySelection s = civilizations::loadAbilities(image, player);
    change(s);
    ScriptedAnswers q(answers);
    // The clock is replaced by one that returns seconds, which seeds the uncreative pick. Storing
    // must succeed and use up every scripted answer, so a case with a stray or a missing answer
    // fails.
    const civilizations::StoreResult r
        = civilizations::storeAbilities(image, player, s, q, [seconds] { return seconds; });
    ASSERT_TRUE(r.stored);
    ASSERT_EQ(q.unused(), 0u);
}

TEST(AbilitiesScript, SameResultAsTheDialog)
{
    struct Case {
        std::vector<std::string> commands;
        std::function<void(SaveImage&)> edit;
    };
    // Each case pairs a command list with the dialog edits expected to give the same bytes.
    const Case cases[] = {
        {{"abilities 0 preset"},
            [](SaveImage& i) { throughDialog(i, 0, [](AbilitySelection& s) { civilizations::applyPreset(s, 8); }); }},
        {{"abilities 2 clear"},
            [](SaveImage& i) { throughDialog(i, 2, [](AbilitySelection& s) { civilizations::clearAbilities(s); }); }},
        {{"abilities 0 set democracy growth_mid"},
            [](SaveImage& i) {
                throughDialog(i, 0, [](AbilitySelection& s) {
                    // The words of the set command name the options the clicks use, democracy 40
                    // and growth_mid 1, in the same order.
                    civilizations::clickOption(s, 40);
                    civilizations::clickOption(s, 1);
                });
            }},
        // A later option of a group or pair replaces the earlier one, as a click does.
        {{"abilities 0 set growth_high growth_low low_g high_g"},
            [](SaveImage& i) {
                throughDialog(i, 0, [](AbilitySelection& s) {
                    // growth_low replaces growth_high and high_g replaces low_g, so only the last
                    // of each group or pair is held.
                    for (int o : {2, 0, 44, 45})
                        civilizations::clickOption(s, o);
                });
            }},
        {{"abilities 1 preset", "abilities 1 set -charismatic repulsive"},
            [](SaveImage& i) {
                // Two commands mean two separate stores, hence two dialog passes.
                throughDialog(i, 1, [](AbilitySelection& s) { civilizations::applyPreset(s, 5); });
                throughDialog(i, 1, [](AbilitySelection& s) {
                    civilizations::clickOption(s, 55);
                    civilizations::clickOption(s, 54);
                });
            }},
        // The technology pick of "Unkreativ" continues the program generator: seed 5 seeds it with 5.
        {{"seed 5", "answer yes", "abilities 0 set uncreative lithovore"},
            [](SaveImage& i) {
                throughDialog(
                    i, 0,
                    [](AbilitySelection& s) {
                        civilizations::clickOption(s, civilizations::kUncreative);
                        civilizations::clickOption(s, civilizations::kLithovore);
                    },
                    {Answer::Yes}, 5);
            }},
        {{"answer no", "abilities 0 set free growth=30 spying=-100 lithovore creative tolerant"},
            [](SaveImage& i) {
                throughDialog(i, 0,
                    [](AbilitySelection& s) {
                        // Custom values need free mode. The growth and spying custom steps,
                        // options 3 and 35, are clicked and their values set through groups 0 and
                        // 8. The single No answers the tree question that lithovore raises.
                        civilizations::setFreeMode(s, true);
                        for (int o : {int{civilizations::kLithovore}, int{civilizations::kCreative},
                                 int{civilizations::kTolerant}, 3, 35})
                            civilizations::clickOption(s, o);
                        civilizations::setCustomValue(s, 0, "30");
                        civilizations::setCustomValue(s, 8, "-100");
                    },
                    {Answer::No});
            }},
        // Creativity is stored as the dialog stores "Unkreativ" and "Kreativ".
        {{"seed 9", "answer yes", "set player[0].creativity 0"},
            [](SaveImage& i) {
                // Creativity 0 is stored as a click on Unkreativ is, with the same Yes and the
                // same seed 9.
                throughDialog(
                    i, 0, [](AbilitySelection& s) { civilizations::clickOption(s, civilizations::kUncreative); },
                    {Answer::Yes}, 9);
            }},
        {{"answer yes", "set player[0].creativity 0", "answer yes", "set player[0].creativity 1",
             "set player[1].creativity 2"},
            [](SaveImage& i) {
                // Traces the values: 0 takes Unkreativ, a second 0... rather, 1 drops it again, so
                // player 0 holds neither, and 2 gives player 1 Kreativ with no scripted answer.
                throughDialog(
                    i, 0, [](AbilitySelection& s) { civilizations::clickOption(s, civilizations::kUncreative); },
                    {Answer::Yes}, 1);
                throughDialog(i, 0,
                    [](AbilitySelection& s) { civilizations::clickOption(s, civilizations::kUncreative); },
                    {Answer::Yes});
                throughDialog(
                    i, 1, [](AbilitySelection& s) { civilizations::clickOption(s, civilizations::kCreative); });
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.back());
        // Both images are built right after seeding with 1, so any draw made while building or
        // storing starts from the same state.
        programRandom().seed(1);
        Civilizations scripted;
        const script::RunResult r = runCommands(scripted.image(), c.commands);
        ASSERT_TRUE(r.ok()) << r.failure->text();
        programRandom().seed(1);
        Civilizations edited;
        c.edit(edited.image());
        // Equality covers the whole image, byte for byte.
        EXPECT_TRUE(scripted.image() == edited.image());
        Civilizations untouched;
        // A third, untouched image guards against a case that changes nothing and so would compare
        // equal trivially.
        EXPECT_FALSE(scripted.image() == untouched.image()) << "the case changes something";
    }
    // Leaves the generator seeded with 1, as other tests expect.
    programRandom().seed(1);
}

TEST(AbilitiesScript, StoreStepsAreReported)
{
    Civilizations c;
    const script::RunResult r
        = runCommands(c.image(), {"abilities 0 preset", "seed 3", "answer yes", "set player[0].creativity 0"});
    ASSERT_TRUE(r.ok()) << r.failure->text();
    const std::vector<std::string> notes = {
        "line 1: 2 ship(s) changed their crew level",
        "line 4: player[0].creativity: the research tree was adjusted",
        "line 4: player[0].creativity: one technology of each research field stays researchable",
    };
    EXPECT_EQ(r.notes, notes);
    // Creativity 0 reads back as Uncreative.
    EXPECT_EQ(research::creativity(c.image(), 0), research::Creativity::Uncreative);
}

TEST(AbilitiesScript, RefusedEditsSayWhyAndChangeNothing)
{
    struct Case {
        std::vector<std::string> commands;
        const char* message;
    };
    // Each message only has to appear somewhere in the failure text. With democracy's 7 points, 3
    // of the 10 are left, too few for creative's 8. In the last case the first line succeeds
    // alone, yet the image must still equal the one before the run, so a failing line keeps
    // nothing of the lines before it.
    const Case cases[] = {
        {{"abilities 5 preset"}, "player 5 is not in use"},
        {{"abilities 3 set lucky"}, "player 3 is not in use"},
        {{"abilities 2 preset"}, "race 13 of player 2 has no standard abilities"},
        {{"abilities 0 set democracy creative"}, "creative (8 points) is beyond the limits: 3 of 10 points left"},
        {{"abilities 0 set low_g repulsive"}, "repulsive (-6 points) is beyond the limits"},
        {{"abilities 0 set growth_custom"}, "growth_custom is taken by its value: growth=N"},
        {{"abilities 0 set lucky growth=30"}, "growth=30: custom values need free mode"},
        {{"abilities 0 set -dictatorship"}, "a government cannot be dropped"},
        {{"abilities 0 set low_g democracy growth_high -low_g"},
            "dropping low_g (-5 points) is refused: 2 of 10 points left"},
        {{"abilities 0 set free lithovore tolerant democracy"}, "democracy (7 points) is refused"},
        {{"abilities 0 set nonsense"}, "OPTION: 'nonsense' is none of its 67 words"},
        {{"abilities 0 set -free"}, "'-free' names no ability"},
        {{"abilities 0 set free growth=101"}, "growth takes -100..100, not 101"},
        {{"abilities 0 set uncreative"}, "unanswered question 1442"},
        {{"set player[1].creativity 3"}, "player.creativity takes 0..2, not 3"},
        {{"abilities 0 set democracy growth_mid", "set player[0].creativity 2"},
            "creative (8 points) is beyond the limits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands.back());
        Civilizations civs;
        const SaveImage before = civs.image();
        const script::RunResult r = runCommands(civs.image(), c.commands);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.failure->message.find(c.message), std::string::npos) << r.failure->message;
        // Every refused run leaves every byte as it was.
        EXPECT_TRUE(civs.image() == before);
    }
}

TEST(AbilitiesScript, RandomAbilitiesStayWithinTheLimitsAndRepeatWithTheSeed)
{
    std::set<std::vector<bool>> seen;
    for (int seed = 0; seed < 120; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed runs "abilities 1 random" twice: once on a fresh image and once after
        // democracy was set. Both must give the same bytes.
        const std::vector<std::string> commands = {"seed " + std::to_string(seed), "answer yes", "abilities 1 random"};
        Civilizations a;
        ASSERT_TRUE(runCommands(a.image(), commands).ok());
        Civilizations b;
        ASSERT_TRUE(runCommands(b.image(),
            {"abilities 1 set democracy", "seed " + std::to_string(seed), "answer yes", "abilities 1 random"})
                        .ok());
        EXPECT_TRUE(a.image() == b.image()) << "the same seed, the same abilities, whatever was held before";

        // The result must keep within the limits, stay out of free mode, hold a government and
        // never hold both options of an exclusive pair.
        const AbilitySelection s = civilizations::loadAbilities(a.image(), 1);
        EXPECT_TRUE(s.withinLimits()) << s.remaining() << " points left, negative " << s.negative;
        EXPECT_FALSE(s.freeMode);
        EXPECT_GE(s.government(), 0);
        for (int o = 0; o < civilizations::kAbilityOptions; ++o) {
            const int partner = civilizations::exclusivePartner(o);
            if (partner >= 0) {
                EXPECT_FALSE(s.selected[static_cast<std::size_t>(o)] && s.selected[static_cast<std::size_t>(partner)]);
            }
        }
        // seen collects the distinct selections; more than 60 of the 120 seeds must differ.
        seen.insert(std::vector<bool>(s.selected.begin(), s.selected.end()));
    }
    EXPECT_GT(seen.size(), 60u) << "the seeds give different abilities";
    programRandom().seed(1);
}

} // namespace
} // namespace kesr
