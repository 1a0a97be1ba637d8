/*
 * Tests the design date, AI mission and just-completed fields of one ship. The design date is an
 * unsigned 16-bit number shown as a turn (stored minus `kTurnOffset`) and as a year with tenths,
 * stored divided by 10 with its remainder. A typed turn is clamped to what 0..65535 can hold, and
 * the field is rewritten when the value was corrected. An index with no ship record reads as zero
 * and changes nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "ImageBuilder.h"
#include "ships/ShipMisc.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

using S = ShipRecord;
using test::ImageBuilder;

struct MiscWorld {
    ImageBuilder b;
    // The ship is placed at system -1, so its record holds no star.
    int ship = b.ship(0, S::kInOrbit, -1);
    RecordRef<S> rec() { return b.record<S>(ship); }
    SaveImage& image() { return b.image(); }
};

TEST(ShipMisc, DesignDateIsShownAsTurnAndYear)
{
    // Stored 35134 gives turn 35134 - 34999 = 135, year 3513 and tenth 4. Stored 65535 must be
    // read as unsigned to give turn 30536.
    struct Case {
        int stored, turn, year, tenth;
    } cases[] = {
        {35000, 1, 3500, 0}, {35134, 135, 3513, 4}, {34000, -999, 3400, 0}, // before turn 1: a negative turn
        {0, -34999, 0, 0}, {65535, 30536, 6553, 5},                         // read unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MiscWorld w;
        w.rec().set(S::kDesignDate, static_cast<std::uint16_t>(c.stored));
        const ships::MiscValues v = ships::miscValues(w.image(), w.ship);
        EXPECT_EQ(v.turn, c.turn);
        EXPECT_EQ(v.year, c.year);
        EXPECT_EQ(v.tenth, c.tenth);
    }
}

TEST(ShipMisc, TypedTurnsAreClampedToWhatTheDateHoldsNeverWrapped)
{
    // Turn 40000 would need a stored 74999, so it is clamped to 65535 and the field is rewritten
    // to "30536". "-" and "" keep stored 100 unmarked. "1x" keeps 100 but is marked corrected and
    // rewritten to that turn, -34899.
    struct Case {
        const char* text;
        int stored;
        bool corrected;
        std::optional<std::string> shown; // the field's text when it is rewritten
    } cases[] = {
        {"135", 35134, false, std::nullopt},
        {"-999", 34000, false, std::nullopt},
        {"30536", 65535, false, std::nullopt},
        {"40000", 65535, true, "30536"}, // would wrap to 9463
        {"-40000", 0, true, "-34999"},
        {"-", 100, false, std::nullopt}, // the start of a negative turn keeps the date
        {"", 100, false, std::nullopt},
        {"1x", 100, true, "-34899"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MiscWorld w;
        w.rec().set(S::kDesignDate, static_cast<std::uint16_t>(100));
        const BoundedResult r = ships::commitDesignTurn(w.image(), w.ship, c.text);
        EXPECT_EQ(w.rec().get(S::kDesignDate), c.stored);
        EXPECT_EQ(r.value, c.stored - ships::kTurnOffset);
        EXPECT_EQ(r.corrected, c.corrected);
        EXPECT_EQ(r.text, c.shown);
    }
}

// The AI mission is clamped to 0..255. The toggle stores 1 unless the value is exactly 1, so 2
// becomes 1; it returns whether the result is 1.
TEST(ShipMisc, MissionAndJustCompleted)
{
    MiscWorld w;
    EXPECT_EQ(ships::commitAiMission(w.image(), w.ship, "300").value, 255);
    EXPECT_EQ(w.rec().get(S::kAiMission), 255);
    EXPECT_EQ(ships::commitAiMission(w.image(), w.ship, "-3").value, 0);
    for (const auto& [stored, after] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{2, 1}}) {
        w.rec().set(S::kJustCompleted, static_cast<std::uint8_t>(stored));
        EXPECT_EQ(ships::toggleJustCompleted(w.image(), w.ship), after == 1);
        EXPECT_EQ(w.rec().get(S::kJustCompleted), after);
    }
}

// Record 7 was never created. Commits leave the image equal, the toggle returns false, and reads
// fall back to turn 0.
TEST(ShipMisc, NoShipNoChange)
{
    MiscWorld w;
    const int free = 7;
    const SaveImage before = w.image();
    ships::commitDesignTurn(w.image(), free, "5");
    ships::commitAiMission(w.image(), free, "5");
    EXPECT_FALSE(ships::toggleJustCompleted(w.image(), free));
    EXPECT_EQ(w.image(), before);
    EXPECT_EQ(ships::miscValues(w.image(), free).turn, 0);
}

} // namespace
} // namespace kesr
