// The record layouts against the save format, typed in here from the format's
// tables and not from the constants under test: where each table lies, how big
// its records are, and every field's offset, width, count and signedness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "records/ImageRecord.h"
#include "records/PlayerRecord.h"
#include "records/ColonyRecord.h"
#include "records/GalaxyRecord.h"
#include "records/StarRecord.h"
#include "records/LeaderRecord.h"
#include "records/PlanetRecord.h"
#include "records/ShipRecord.h"

namespace kesr {
namespace {

// One field as the format gives it. kind: 'u' unsigned, 's' signed, 't' name with
// its terminator, 'r' raw bytes. stride: bytes between the values of an array.
struct Row {
    // Rows and record fields are paired by this name alone.
    std::string_view name;
    std::size_t offset;
    std::size_t width;
    // One of 'u', 's', 't' or 'r', compared with kindOf applied to the field's ValueKind.
    char kind;
    // The default of 1 lets a single field be written as a four-value aggregate; stride is
    // compared only when count is above 1.
    int count = 1;
    std::size_t stride = 0;
    // Set only through bounded(); min and max are compared only when this is true, so their zero
    // defaults are otherwise never checked.
    bool bounded = false;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

// Builds an unbounded array row; for example, array("slot_weapon", 28, 2, 's', 8, 8) places eight
// 2-byte values at 28, 36 and so on up to 84.
constexpr Row array(
    std::string_view name, std::size_t offset, std::size_t width, char kind, int count, std::size_t stride)
{
    return {name, offset, width, kind, count, stride};
}

// Takes the row by value and returns a bounded copy, so it can wrap either a plain row or an array
// row.
constexpr Row bounded(Row row, std::int64_t min, std::int64_t max)
{
    row.bounded = true;
    row.min = min;
    row.max = max;
    return row;
}

// Where a record table starts in the image, the size of one record, and how many records the table
// holds.
struct Layout {
    std::size_t first;
    std::size_t size;
    int capacity;
};

// Maps the model's value kind to the letter the rows use; a value outside the four cases gives
// '?', which matches no row.
char kindOf(ValueKind k)
{
    switch (k) {
    case ValueKind::Signed:
        return 's';
    case ValueKind::Unsigned:
        return 'u';
    case ValueKind::Text:
        return 't';
    case ValueKind::Raw:
        return 'r';
    }
    return '?';
}

// Checks in both directions: each field the record lists must match the row with its name, and
// each row must be listed by the record. Field names must also be unique, lower-case snake_case,
// and carry a non-empty meaning.
template <class R>
void expectLayout(Layout layout, std::span<const Row> rows)
{
    EXPECT_EQ(R::kLayout.first, layout.first);
    EXPECT_EQ(R::kSize, layout.size);
    EXPECT_EQ(R::kLayout.capacity, layout.capacity);

    std::set<std::string_view> listed;
    for (const FieldInfo& f : R::kFields) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_TRUE(listed.insert(f.name).second) << "named twice";
        EXPECT_TRUE(std::all_of(f.name.begin(), f.name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        })) << "names are snake_case";
        EXPECT_FALSE(f.meaning.empty());
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == f.name; });
        // ASSERT_NE returns from expectLayout at the first field that has no row, which skips the
        // remaining fields and the reverse pass.
        ASSERT_NE(row, rows.end()) << "a field the format table does not have";
        EXPECT_EQ(f.offset, row->offset);
        EXPECT_EQ(f.width, row->width);
        EXPECT_EQ(kindOf(f.kind), row->kind);
        EXPECT_EQ(f.count, row->count);
        if (row->count > 1) {
            EXPECT_EQ(f.stride, row->stride);
        }
        EXPECT_EQ(f.bounded, row->bounded);
        if (row->bounded) {
            EXPECT_EQ(f.min, row->min);
            EXPECT_EQ(f.max, row->max);
        }
    }
    // The reverse pass catches rows the record leaves out, which the forward pass cannot see
    // because it visits only listed fields.
    for (const Row& r : rows)
        EXPECT_TRUE(listed.count(r.name)) << "the record does not list " << r.name;
}

TEST(RecordLayout, Image)
{
    const Row rows[] = {
        {"format", 0, 1, 'u'},
        {"save_name", 4, 37, 't'},
        {"star_date", 41, 4, 's'},
        {"colony_count", 603, 2, 's'},
        {"planet_count", 90855, 2, 's'},
        {"star_count", 96977, 2, 's'},
        {"player_count", 109068, 2, 's'},
    };
    // The image record spans all 208000 bytes as one record starting at 0, as the galaxy record
    // does.
    expectLayout<ImageRecord>({0, 208000, 1}, rows);
}

TEST(RecordLayout, Galaxy)
{
    // Only size_factor carries bounds, 5 to 100; its copy at 206994 is unbounded.
    const Row rows[] = {
        {"size_class_copy", 260, 1, 'u'},
        bounded({"size_factor", 203748, 2, 's'}, 5, 100),
        {"size_class", 203750, 1, 'u'},
        {"width", 203753, 2, 's'},
        {"height", 203755, 2, 's'},
        {"nebula_count", 203779, 1, 'u'},
        {"size_factor_copy", 206994, 2, 's'},
    };
    expectLayout<GalaxyRecord>({0, 208000, 1}, rows);
}

TEST(RecordLayout, Nebula)
{
    const Row rows[] = {
        {"x", 0, 2, 's'},
        {"y", 2, 2, 's'},
        {"form", 4, 1, 'u'},
    };
    // Four 5-byte nebulae starting at 203759 end at 203779, the offset of nebula_count.
    expectLayout<NebulaRecord>({203759, 5, 4}, rows);
}

TEST(RecordLayout, Star)
{
    const Row rows[] = {
        {"name", 0, 15, 't'},
        {"x", 15, 2, 's'},
        {"y", 17, 2, 's'},
        {"star_size", 19, 1, 'u'},
        {"reserved_20", 20, 1, 'u'},
        {"star_type", 22, 1, 'u'},
        {"blocked_lanes", 31, 9, 'r'},
        {"special", 40, 1, 'u'},
        {"wormhole", 41, 1, 's'},
        {"visited", 51, 1, 'u'},
        {"reserved_55", 55, 1, 'u'},
        {"extra_info", 56, 1, 'u'},
        {"marker_b", 57, 1, 'u'},
        {"marker_a", 63, 1, 'u'},
        array("colony_leaders", 66, 1, 'u', 8, 1),
        array("planet_slots", 74, 2, 's', 5, 2),
        {"reserved_84", 84, 18, 'r'},
        {"free_marker", 100, 2, 's'},
        {"reserved_103", 103, 8, 'r'},
    };
    // 72 stars of 113 bytes; planet_slots at 74 with five 2-byte values ends at 84, where
    // reserved_84 begins.
    expectLayout<StarRecord>({96979, 113, 72}, rows);
}

TEST(RecordLayout, Planet)
{
    const Row rows[] = {
        {"colony", 0, 2, 's'},
        {"system", 2, 1, 's'},
        {"orbit", 3, 1, 's'},
        {"kind", 4, 1, 'u'},
        {"planet_size", 5, 1, 'u'},
        {"gravity", 6, 1, 'u'},
        {"reserved_7", 7, 1, 'u'},
        {"climate", 8, 1, 'u'},
        bounded({"landscape", 9, 1, 'u'}, 0, 2),
        {"minerals", 10, 1, 'u'},
        bounded({"base_food", 11, 1, 'u'}, 0, 127),
        {"reserved_12", 12, 3, 'r'},
        {"special", 15, 1, 'u'},
        {"flags", 16, 1, 'u'},
    };
    // 360 planets of 17 bytes start at 90857, right after the 2-byte planet_count at 90855.
    expectLayout<PlanetRecord>({90857, 17, 360}, rows);
}

TEST(RecordLayout, Colony)
{
    const Row rows[] = {
        {"owner", 0, 1, 'u'},
        {"reserved_1", 1, 1, 'u'},
        {"planet", 2, 2, 's'},
        {"reserved_4", 4, 2, 's'},
        {"kind", 6, 1, 'u'},
        {"population", 10, 1, 'u'},
        {"climate_copy", 226, 1, 'u'},
        array("build_list", 277, 2, 's', 8, 2),
        {"battle_station", 318, 1, 'u'},
        {"capital_marker", 319, 1, 'u'},
        {"population_bonus", 325, 1, 'u'},
        {"star_base", 350, 1, 'u'},
        {"star_fortress", 351, 1, 'u'},
    };
    // 250 colonies of 361 bytes start at 605, right after the 2-byte colony_count at 603.
    expectLayout<ColonyRecord>({605, 361, 250}, rows);
}

TEST(RecordLayout, Ship)
{
    const Row rows[] = {
        {"name", 0, 16, 't'},
        {"hull_size", 16, 1, 'u'},
        {"ship_type", 17, 1, 'u'},
        {"shield", 18, 1, 'u'},
        {"drive", 19, 1, 'u'},
        {"reserved_20", 20, 1, 'u'},
        {"computer", 21, 1, 'u'},
        {"armour", 22, 1, 'u'},
        {"special_systems", 23, 5, 'r'},
        array("slot_weapon", 28, 2, 's', 8, 8),
        bounded(array("slot_count", 30, 1, 'u', 8, 8), 0, 99),
        array("slot_intact", 31, 1, 'u', 8, 8),
        array("slot_arc", 32, 1, 'u', 8, 8),
        array("slot_modifications", 33, 2, 'u', 8, 8),
        bounded(array("slot_ammunition", 35, 1, 'u', 8, 8), 0, 100),
        bounded({"picture", 92, 1, 'u'}, 0, 254),
        {"builder", 93, 1, 'u'},
        bounded({"build_cost", 94, 2, 'u'}, 0, 65535),
        {"reserved_96", 96, 1, 'u'},
        {"design_date", 97, 2, 'u'},
        {"owner", 99, 1, 's'},
        {"status", 100, 1, 'u'},
        {"place", 101, 2, 's'},
        {"x", 103, 2, 's'},
        {"y", 105, 2, 's'},
        {"navigator_in_group", 107, 1, 'u'},
        bounded({"speed", 108, 1, 'u'}, 0, 255),
        bounded({"flight_time", 109, 1, 'u'}, 1, 255),
        {"shield_damage", 110, 1, 'u'},
        {"drive_damage", 111, 1, 'u'},
        {"computer_damage", 112, 1, 'u'},
        {"crew_level", 113, 1, 'u'},
        bounded({"crew_experience", 114, 2, 'u'}, 0, 500),
        {"commander", 116, 2, 's'},
        {"damaged_special_systems", 118, 5, 'r'},
        {"armour_damage", 123, 2, 's'},
        {"structure_damage", 125, 2, 's'},
        bounded({"ai_mission", 127, 1, 'u'}, 0, 255),
        {"just_completed", 128, 1, 'u'},
    };
    // The six slot arrays interleave with stride 8 from offset 28, so eight slots fill bytes 28 to
    // 91 and picture follows at 92.
    expectLayout<ShipRecord>({139096, 129, 500}, rows);
}

TEST(RecordLayout, Leader)
{
    const Row rows[] = {
        {"name", 0, 15, 't'},
        {"title", 15, 20, 't'},
        {"profession", 35, 1, 'u'},
        bounded({"experience", 36, 2, 's'}, 0, 9999),
        {"skills", 38, 7, 'r'},
        {"reserved_45", 45, 1, 'u'},
        {"portrait", 49, 1, 'u'},
        bounded({"hire_cost", 50, 1, 'u'}, 0, 127),
        {"location", 53, 2, 's'},
        {"turns", 55, 1, 'u'},
        {"status", 57, 1, 's'},
        {"employer", 58, 1, 's'},
    };
    expectLayout<LeaderRecord>({105115, 59, 67}, rows);
}

TEST(RecordLayout, Player)
{
    const Row rows[] = {
        {"leader_name", 1, 20, 't'},
        {"civilization_name", 21, 15, 't'},
        {"defeated", 36, 1, 'u'},
        {"race", 37, 1, 'u'},
        {"flag_colour", 38, 1, 'u'},
        {"personality", 39, 1, 'u'},
        {"objective", 40, 1, 'u'},
        {"capital", 41, 2, 's'},
        bounded({"tax_rate", 49, 1, 'u'}, 0, 100),
        bounded({"treasury", 50, 4, 's'}, 0, 2147483647),
        bounded({"freighters", 54, 2, 's'}, 0, 32767),
        {"free_freighters", 56, 2, 's'},
        array("field_status", 196, 1, 'u', 75, 1),
        array("hyper_status", 271, 1, 'u', 8, 1),
        array("tech_status", 279, 1, 'u', 212, 1),
        bounded({"research_points", 491, 4, 's'}, 0, 2147483647),
        array("hyper_level", 540, 1, 'u', 8, 1),
        {"current_field", 801, 1, 'u'},
        {"current_tech", 802, 1, 'u'},
        {"designs", 806, 5 * 99, 'r'},
        bounded(array("trade_amount", 1444, 2, 's', 8, 2), -128, 127),
        bounded(array("research_amount", 1478, 2, 's', 8, 2), -128, 127),
        bounded(array("relation", 1559, 1, 's', 8, 1), -100, 100),
        array("treaty_status", 1575, 1, 'u', 8, 1),
        array("trade_treaty", 1583, 1, 'u', 8, 1),
        array("research_treaty", 1591, 1, 'u', 8, 1),
        array("tribute", 1599, 2, 's', 8, 2),
        {"government", 2207, 1, 'u'},
        bounded(array("graded_abilities", 2208, 1, 's', 9, 1), -100, 100),
        array("special_abilities", 2217, 1, 's', 21, 1),
        {"aquatic", 2219, 1, 'u'},
        {"subterranean", 2220, 1, 'u'},
        {"home_world", 2222, 1, 's'},
        {"lithovore", 2225, 1, 'u'},
        {"uncreative", 2228, 1, 'u'},
        {"creative", 2229, 1, 'u'},
        {"tolerant", 2230, 1, 'u'},
        {"warlord", 2237, 1, 'u'},
        {"defensive_agents", 3671, 1, 'u'},
        array("spies", 3672, 1, 'u', 7, 1),
        {"ignored", 3680, 1, 'u'},
    };
    // The arrays run back to back: field_status at 196 plus 75 gives 271 for hyper_status, 271
    // plus 8 gives 279 for tech_status, and 279 plus 212 gives 491 for research_points.
    expectLayout<PlayerRecord>({109070, 3753, 8}, rows);
}

// From the colonies to the leaders the tables follow one another without gaps; no
// table runs into the next.
TEST(RecordLayout, TablesAdjoin)
{
    // 605 + 250 * 361 = 90855, the offset of planet_count, so the colony table ends exactly where
    // the planet count begins.
    EXPECT_EQ(ColonyRecord::kLayout.first + 250 * ColonyRecord::kSize, 90855u);
    // 90857 + 360 * 17 = 96977, the offset of star_count.
    EXPECT_EQ(PlanetRecord::kLayout.first + 360 * PlanetRecord::kSize, 96977u);
    // 96979 + 72 * 113 = 105115, where the leader table begins.
    EXPECT_EQ(StarRecord::kLayout.first + 72 * StarRecord::kSize, LeaderRecord::kLayout.first);
    // 105115 + 67 * 59 = 109068, the offset of player_count.
    EXPECT_EQ(LeaderRecord::kLayout.first + 67 * LeaderRecord::kSize, 109068u);
    // 109070 + 8 * 3753 = 139094, two bytes short of the ship table at 139096, which is why this
    // check uses LE rather than EQ.
    EXPECT_LE(PlayerRecord::kLayout.first + 8 * PlayerRecord::kSize, ShipRecord::kLayout.first);
    // 139096 + 500 * 129 = 203596, below the galaxy's size_factor at 203748.
    EXPECT_EQ(ShipRecord::kLayout.first + 500 * ShipRecord::kSize, 203596u);
}

} // namespace
} // namespace kesr
