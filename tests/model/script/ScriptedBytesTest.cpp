#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DemoGame.h"
#include "core/CharTables.h"
#include "core/Random.h"
#include "hub/Commands.h"
#include "hub/OpenSave.h"
#include "script/RandomCommands.h"
#include "script/Registry.h"

namespace kesr {
namespace {

std::uint64_t fnv1a(ConstByteSpan bytes)
{
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A long seeded run of every registered command on each demo save ends in exactly
// these bytes. Moving code about must not change one of them; a change of what a
// command does shows here first. When a command is changed on purpose, take the
// new value from the failure message, after checking with `kesr-cli diff` that
// only the intended bytes moved.
TEST(ScriptedBytes, EveryCommandOnEveryDemoSaveWritesTheSameBytes)
{
    const std::vector<std::string> expected = {
        "398e956e2f7b78dd",
        "975092dc31853767",
        "8632560e79d88fab",
        "314404603d5a8db7",
    };
    ASSERT_EQ(static_cast<int>(expected.size()), demo::kSlotCount);
    for (int slot = 1; slot <= demo::kSlotCount; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        SaveImage image = demo::makeDemoSave(slot);
        prepareOpenedImage(image, CharTables());
        Random random;
        random.seed(static_cast<std::uint32_t>(1000 + slot));
        programRandom().seed(static_cast<std::uint32_t>(1000 + slot));
        const std::vector<std::string> steps = script::runRandomCommands(script::registry(), image, random, 3000);
        EXPECT_GT(steps.size(), 500u);
        EXPECT_EQ(hex(fnv1a(image.bytes())), expected[static_cast<std::size_t>(slot - 1)]);
    }
}

} // namespace
} // namespace kesr
