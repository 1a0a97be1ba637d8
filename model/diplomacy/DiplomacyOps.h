#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "records/Counts.h"

namespace kesr::diplomacy {

// A civilization sees the other seven in slots: slot s holds player s below the
// selected player and player s + 1 from it on. The spy bytes are kept per slot,
// every other pairwise value per player number.
inline constexpr int kSlots = 7;
inline constexpr int kMaxPlayers = 8;

inline constexpr int kMissions = 3;        // spy, sabotage, hide
inline constexpr int kMaxSpies = 63;       // six bits
inline constexpr int kTreatyStatuses = 7;  // nothing .. war
inline constexpr int kRelationLevels = 17; // harmony .. feud
inline constexpr int kMinRelation = -100;
inline constexpr int kMaxRelation = 100;
inline constexpr int kMinAmount = -128;
inline constexpr int kMaxAmount = 127;

// The player shown in slot `slot` of `player`'s page (-1 outside 0..6 or 0..7).
int slotPlayer(int player, int slot);
// The slot in which `player`'s page shows `other` (-1 for itself or out of range).
int slotOf(int player, int other);

// Whether (player, other) is a pair of two different civilizations of the image:
// the only pairs whose values the page and the treaties dialog write.
bool isPair(const SaveImage& image, int player, int other);
// The slots of `player`'s page that hold a civilization (player count - 1, or 0).
int usedSlots(const SaveImage& image, int player);

// Relation levels: entry e stores levelValue(e); a value shows levelEntry(value),
// -1 (no entry) above 100.
int levelEntry(int value);
int levelValue(int entry); // 0 for an entry outside 0..16

// What one slot shows.
struct SlotView {
    int other = -1;         // player number, -1 for an empty slot
    int race = -1;          // 0..12, -1 when the stored race has no portrait
    std::string leaderName; // display characters, up to the terminator
    std::string civilizationName;
    bool defeated = false;
    bool ignored = false; // the selected player ignores this one
    int treatyStatus = 0; // as stored; 0..6 has a text
    int spies = 0;        // 0..63
    int mission = 0;      // as stored, 0..3; 0..2 has an entry
    int relation = 0;     // signed as stored
    int level = -1;       // the level entry of the relation
};

// The slots of `player`'s page; slots past the civilizations stay empty.
std::array<SlotView, kSlots> slotViews(const SaveImage& image, int player);

// The defensive agents of `player` (bits 0..5) and its race for the spy icon (-1 when
// it has no icon).
int defensiveAgents(const SaveImage& image, int player);
int spyRace(const SaveImage& image, int player);

// ---- the page

// The relation of a pair, written on both sides, clamped to -100..100.
void setRelation(SaveImage& image, int player, int other, int value);
// Typed text for the relation of a pair (bounded -100..100), written on both sides.
BoundedResult commitRelation(SaveImage& image, int player, int other, std::string_view text);
// The value of a relation level entry on both sides.
void chooseLevel(SaveImage& image, int player, int other, int entry);

// The spies `player` keeps in slot `slot` (bits 0..5, the mission in bits 6..7 kept).
void setSpies(SaveImage& image, int player, int slot, int count);
BoundedResult commitSpies(SaveImage& image, int player, int slot, std::string_view text);
// The mission of the spies in slot `slot` (0..2; bits 0..5 kept).
void setMission(SaveImage& image, int player, int slot, int mission);
// Defensive agents (bits 0..5; bits 6..7 kept).
void setDefensiveAgents(SaveImage& image, int player, int count);
BoundedResult commitDefensiveAgents(SaveImage& image, int player, std::string_view text);
// Whether `player` ignores `other` (a bit of `player`'s record only).
void setIgnored(SaveImage& image, int player, int other, bool ignored);

// Clears the defensive agents and the spy counts of every slot (missions kept).
void removeAllAgents(SaveImage& image, int player);
// Brings every spy home as a defensive agent, at most 63 in all (the rest are
// lost); the missions and bits 6..7 of the defensive agents stay. Returns the
// number of spies lost.
int recallAllAgents(SaveImage& image, int player);

// ---- treaties of a pair (every one written only for two different civilizations)

enum class Tribute : std::int16_t { None = 0, FivePercent = 1, TenPercent = 2 };

struct Treaties {
    int status = 0;  // as stored
    int tribute = 0; // as stored
    bool research = false;
    int researchAmount = 0; // signed 16 bits as stored
    bool trade = false;
    int tradeAmount = 0;
};
Treaties treaties(const SaveImage& image, int player, int other);

// The treaty status on both sides (0..6).
void setTreatyStatus(SaveImage& image, int player, int other, int status);
// The tribute on both sides.
void setTribute(SaveImage& image, int player, int other, Tribute tribute);
// A tribute box: clicking the box of the tribute in force ends it, any other starts it.
void toggleTribute(SaveImage& image, int player, int other, Tribute box);
// The research and trade treaty flags, written on both sides.
void setResearchTreaty(SaveImage& image, int player, int other, bool on);
void setTradeTreaty(SaveImage& image, int player, int other, bool on);
void toggleResearchTreaty(SaveImage& image, int player, int other);
void toggleTradeTreaty(SaveImage& image, int player, int other);

// Treaty amounts (-128..127): `player`'s side, and `other`'s side too when mirrored.
enum class Amount { Research, Trade };
void setAmount(SaveImage& image, int player, int other, Amount amount, int value, bool mirror);
BoundedResult commitAmount(SaveImage& image, int player, int other, Amount amount, std::string_view text, bool mirror);

} // namespace kesr::diplomacy
