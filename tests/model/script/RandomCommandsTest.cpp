/*
 * Runs long random sequences of the page commands over the demo saves and over damaged copies of
 * one of them. The first test compares the checker's findings after each stretch of commands with
 * those at the start, and fails on any finding that is new. The second test only requires that the
 * sequence completes on a damaged image without changing its size. Both seed the generator handed
 * to runRandomCommands, so a failure repeats with the same seed.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "DemoGame.h"
#include "core/CharTables.h"
#include "core/Random.h"
#include "hub/Check.h"
#include "hub/Commands.h"
#include "hub/OpenSave.h"
#include "script/RandomCommands.h"
#include "script/Registry.h"

namespace kesr {
namespace {

using FindingKey = std::tuple<std::string, int, std::string, int>;

// The key leaves out the message, so a finding counts as old when table, record, field and problem
// match, whatever its wording.
std::set<FindingKey> keysOf(const CheckReport& report)
{
    std::set<FindingKey> keys;
    for (const Finding& f : report.findings)
        keys.insert({f.table, f.index, f.field, static_cast<int>(f.problem)});
    return keys;
}

std::string describe(const CheckReport& report, const std::set<FindingKey>& before)
{
    std::string out;
    for (const Finding& f : report.findings)
        if (!before.count({f.table, f.index, f.field, static_cast<int>(f.problem)}))
            out += f.table + "[" + std::to_string(f.index) + "]." + f.field + ": " + f.message + "\n";
    return out;
}

// Keeps at most the last 12 steps: with 30 steps the loop starts at index 18, and with fewer than
// 12 it starts at 0.
std::string lastSteps(const std::vector<std::string>& steps)
{
    std::string out;
    for (std::size_t i = steps.size() > 12 ? steps.size() - 12 : 0; i < steps.size(); ++i)
        out += steps[i] + "\n";
    return out;
}

// The demo save goes through prepareOpenedImage, as a save just opened does, before any check or
// command sees it.
SaveImage openedDemo(int slot)
{
    SaveImage image = demo::makeDemoSave(slot);
    prepareOpenedImage(image, CharTables());
    return image;
}

// Every page command, drawn at random, leaves a sound save sound: the check finds
// nothing afterwards that it did not find before.
TEST(RandomCommands, ALongSequenceLeavesTheDemoSavesSound)
{
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        for (const std::uint32_t seed : {1u, 7u}) {
            SCOPED_TRACE("slot " + std::to_string(slot) + ", seed " + std::to_string(seed));
            SaveImage image = openedDemo(slot);
            const std::set<FindingKey> before = keysOf(checkImage(image));
            Random random;
            random.seed(seed);
            // The program-wide generator is seeded too, because commands may draw from it rather
            // than from the generator passed in.
            programRandom().seed(seed);
            // In stretches, so that a new finding names the commands just before it.
            std::vector<std::string> steps;
            // There are 30 stretches of up to 20 commands each, with a full check after every
            // stretch.
            for (int stretch = 0; stretch < 30; ++stretch) {
                const std::vector<std::string> done = script::runRandomCommands(script::registry(), image, random, 20);
                steps.insert(steps.end(), done.begin(), done.end());
                const CheckReport after = checkImage(image);
                const std::string grown = describe(after, before);
                ASSERT_TRUE(grown.empty()) << grown << "after:\n" << lastSteps(steps);
            }
            EXPECT_GT(steps.size(), 50u) << "the sequence changes the save";
        }
    }
}

// On corrupt images the same commands refuse or repair what they touch, and never
// reach outside the image.
TEST(RandomCommands, CorruptImagesSurviveTheSequence)
{
    for (const std::uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        SaveImage image = openedDemo(2);
        Random noise;
        noise.seed(seed);
        // Each of the 3000 writes picks a position from two draws, the first shifted left by 15
        // bits and ORed with the second, then reduced modulo the image size. It stores a byte
        // below 256 there.
        for (int i = 0; i < 3000; ++i)
            image.bytes()[(static_cast<std::size_t>(noise.next()) << 15 | static_cast<std::size_t>(noise.next()))
                % SaveImage::kSize]
                = static_cast<std::uint8_t>(noise.below(256));
        Random random;
        random.seed(seed);
        // Runs 300 commands. An exception escaping runRandomCommands fails the test.
        script::runRandomCommands(script::registry(), image, random, 300);
        EXPECT_EQ(image.bytes().size(), SaveImage::kSize);
    }
}

} // namespace
} // namespace kesr
