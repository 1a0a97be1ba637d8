#pragma once

#include <algorithm>

#include "records/ImageRecord.h"
#include "records/Record.h"

namespace kesr {

// One civilization (3753 bytes); its index 0..7 is the player number that every
// other record uses. The walk visits records 0..count-1, all in use.
struct PlayerRecord : RecordKind<RecordLayout{109070, 3753, 8}> {
    // The stored player count, clamped to the table before use.
    static int count(const SaveImage& image)
    {
        return std::clamp<int>(record<ImageRecord>(image).get(ImageRecord::kPlayerCount), 0, kLayout.capacity);
    }
    static bool inUse(const SaveImage& image, int index) { return index >= 0 && index < count(image); }

    static constexpr Name kLeaderName{1, 19};
    static constexpr Name kCivilizationName{21, 14};
    static constexpr Field<std::uint8_t> kDefeated{36}; // not zero: defeated
    static constexpr Field<std::uint8_t> kRace{37};     // 0..12, also the portrait cell
    static constexpr Field<std::uint8_t> kFlagColour{38};
    static constexpr int kFlagColours = 8;
    static constexpr Field<std::uint8_t> kPersonality{39};
    static constexpr Field<std::uint8_t> kObjective{40}; // 0..5, kHumanObjective for a human player
    static constexpr Field<std::int16_t> kCapital{41};
    static constexpr BoundedField<std::uint8_t> kTaxRate{{49}, 0, 100};
    static constexpr BoundedField<std::int32_t> kTreasury{{50}, 0, 2147483647};
    static constexpr BoundedField<std::int16_t> kFreighters{{54}, 0, 32767};
    static constexpr Field<std::int16_t> kFreeFreighters{56};
    static constexpr ArrayField<std::uint8_t> kFieldStatus{196, 75}; // research field id f at f - kFieldIdBase
    static constexpr ArrayField<std::uint8_t> kHyperStatus{271, 8};  // next hyper-advanced step per area
    static constexpr ArrayField<std::uint8_t> kTechStatus{279, 212}; // per technology number
    static constexpr BoundedField<std::int32_t> kResearchPoints{{491}, 0, 2147483647};
    static constexpr ArrayField<std::uint8_t> kHyperLevel{540, 8}; // hyper-advanced level per area
    static constexpr Field<std::uint8_t> kCurrentField{801};       // research field id - kFieldIdBase
    static constexpr Field<std::uint8_t> kCurrentTech{802};
    static constexpr Bytes kDesigns{806, 5 * 99}; // five designs of kDesignSize bytes
    static constexpr BoundedArrayField<std::int16_t> kTradeAmount{{1444, 8}, -128, 127};    // per player
    static constexpr BoundedArrayField<std::int16_t> kResearchAmount{{1478, 8}, -128, 127}; // per player
    static constexpr BoundedArrayField<std::int8_t> kRelation{{1559, 8}, -100, 100};        // per player
    static constexpr ArrayField<std::uint8_t> kTreatyStatus{1575, 8};                       // per player, 0..6
    static constexpr ArrayField<std::uint8_t> kTradeTreaty{1583, 8};                        // per player, 0/1
    static constexpr ArrayField<std::uint8_t> kResearchTreaty{1591, 8};                     // per player, 0/1
    static constexpr ArrayField<std::int16_t> kTribute{1599, 8}; // per player: 0 none, 1 five, 2 ten per cent
    static constexpr Field<std::uint8_t> kGovernment{2207};
    static constexpr BoundedArrayField<std::int8_t> kGradedAbilities{{2208, 9}, -100, 100};
    static constexpr ArrayField<std::int8_t> kSpecialAbilities{2217, 21}; // 1: held
    static constexpr Field<std::uint8_t> kAquatic{2219};
    static constexpr Field<std::uint8_t> kSubterranean{2220};
    static constexpr Field<std::int8_t> kHomeWorld{2222}; // 1 rich, -1 poor, 0 neither
    static constexpr Field<std::uint8_t> kLithovore{2225};
    static constexpr Field<std::uint8_t> kUncreative{2228};
    static constexpr Field<std::uint8_t> kCreative{2229};
    static constexpr Field<std::uint8_t> kTolerant{2230};
    static constexpr Field<std::uint8_t> kWarlord{2237};
    static constexpr Field<std::uint8_t> kDefensiveAgents{3671}; // count in kSpyCountBits
    static constexpr ArrayField<std::uint8_t> kSpies{3672, 7};   // per slot: count and mission
    static constexpr Field<std::uint8_t> kIgnored{3680};

    static constexpr std::size_t kDesignSize = 99;
    static constexpr int kDesignCount = 5;
    static constexpr std::size_t kDesignNameLength = 14;
    static constexpr std::uint8_t kHumanObjective = 100;
    static constexpr int kRaces = 13;
    static constexpr int kFieldIdBase = 26; // current field byte = field id - 26
    static constexpr std::uint8_t kResearched = 3;
    static constexpr std::uint8_t kSpyCountBits = 0x3F;
    static constexpr int kSpyMissionShift = 6;

    // The name of design k (0..4), the first bytes of the design.
    static constexpr Name designName(int k)
    {
        return {kDesigns.offset + kDesignSize * static_cast<std::size_t>(k), kDesignNameLength};
    }

    static constexpr FieldInfo kFields[] = {
        describe("leader_name", kLeaderName, "name of the leader, 19 characters"),
        describe("civilization_name", kCivilizationName, "name of the civilization, 14 characters"),
        describe("defeated", kDefeated, "not zero: the civilization is defeated"),
        describe("race", kRace, "race 0..12"),
        describe("flag_colour", kFlagColour, "flag colour 0..7, unique among the civilizations"),
        describe("personality", kPersonality, "personality of the leader 0..6"),
        describe("objective", kObjective, "objective 0..5, 100 for a human player"),
        describe("capital", kCapital, "planet of the seat of government, -1 for none"),
        describe("tax_rate", kTaxRate, "tax rate in per cent"),
        describe("treasury", kTreasury, "money in the treasury (MC)"),
        describe("freighters", kFreighters, "freighters owned; the free ones change alike"),
        describe("free_freighters", kFreeFreighters, "freighters not in use"),
        describe("field_status", kFieldStatus, "status of research fields 26..100"),
        describe("hyper_status", kHyperStatus, "next hyper-advanced step of areas 0..7"),
        describe("tech_status", kTechStatus, "status of technologies 0..211"),
        describe("research_points", kResearchPoints, "research points accumulated (RP)"),
        describe("hyper_level", kHyperLevel, "hyper-advanced level of areas 0..7"),
        describe("current_field", kCurrentField, "current research field id - 26"),
        describe("current_tech", kCurrentTech, "current technology number"),
        describe("designs", kDesigns, "five stored ship designs, each starting with its name"),
        describe("trade_amount", kTradeAmount, "trade treaty amount with each player"),
        describe("research_amount", kResearchAmount, "research treaty amount with each player"),
        describe("relation", kRelation, "relation value with each player"),
        describe("treaty_status", kTreatyStatus, "treaty status with each player, 0..6"),
        describe("trade_treaty", kTradeTreaty, "trade treaty with each player, 0/1"),
        describe("research_treaty", kResearchTreaty, "research treaty with each player, 0/1"),
        describe("tribute", kTribute, "tribute to each player: 0 none, 1 five, 2 ten per cent"),
        describe("government", kGovernment, "government 0..7"),
        describe("graded_abilities", kGradedAbilities,
            "growth, farming, industry, science, money, ship defence, "
            "ship attack, ground combat, spying"),
        describe("special_abilities", kSpecialAbilities, "special abilities, one byte each"),
        describe("aquatic", kAquatic, "1: aquatic"),
        describe("subterranean", kSubterranean, "1: subterranean"),
        describe("home_world", kHomeWorld, "1 rich, -1 poor home world"),
        describe("lithovore", kLithovore, "1: lithovore"),
        describe("uncreative", kUncreative, "1: uncreative"),
        describe("creative", kCreative, "1: creative"),
        describe("tolerant", kTolerant, "1: tolerant of every environment"),
        describe("warlord", kWarlord, "1: warlord, crews start one level higher"),
        describe("defensive_agents", kDefensiveAgents, "defensive agents in bits 0..5"),
        describe("spies", kSpies, "per slot: spies in bits 0..5, mission in bits 6..7"),
        describe("ignored", kIgnored, "bit j: player j is ignored"),
    };
};

static_assert(fieldsFit<PlayerRecord>());

} // namespace kesr
