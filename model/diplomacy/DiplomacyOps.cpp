/*
 * Reads and edits the diplomacy values that the player records of a save image hold for each pair
 * of civilizations. Values shared by a pair are written on both records through setBoth, so that
 * each record holds the value under the other civilization's player number. Spy bytes are kept per
 * slot and pack a count in the low six bits with a mission or other bits above it; every count
 * write goes through withCount so those upper bits survive. Each writer checks the player, pair or
 * slot first and returns without writing when it does not fit, and the commit functions turn typed
 * text into a bounded value.
 */
#include "diplomacy/DiplomacyOps.h"

#include <algorithm>
#include <utility>

#include "records/PlayerRecord.h"

namespace kesr::diplomacy {

// These asserts tie the page's constants to the record layout, so a layout change that no longer
// matches stops the build instead of indexing past the arrays.
static_assert(kMaxPlayers == PlayerRecord::kLayout.capacity);
static_assert(kSlots == PlayerRecord::kSpies.count);
static_assert(kMaxSpies == PlayerRecord::kSpyCountBits);

namespace {

using Player = RecordRef<PlayerRecord>;

// The count mask equals kMaxSpies (63, bits 0..5); its complement, kHighBits, selects the bits
// above the count.
constexpr std::uint8_t kCountBits = PlayerRecord::kSpyCountBits;
constexpr std::uint8_t kHighBits = static_cast<std::uint8_t>(~kCountBits);

// A stored value at least as high as threshold k shows entry 16 - k.
constexpr int kLevelThresholds[kRelationLevels]
    = {-91, -79, -67, -55, -43, -31, -19, -7, 7, 19, 31, 43, 55, 67, 79, 91, 100};
// Entry e stores kLevelValues[e], and levelEntry maps each of these values back to e: for example,
// 85 first meets threshold 91 (k = 15) and gives entry 1.
constexpr int kLevelValues[kRelationLevels]
    = {100, 85, 70, 60, 50, 35, 25, 10, 0, -10, -25, -35, -50, -60, -70, -85, -100};

// The mission is everything above the count bits, so a stored 3 reads back as 3 even though only
// 0..2 can be set.
int spyCount(std::uint8_t spyByte) { return spyByte & kCountBits; }
int spyMission(std::uint8_t spyByte) { return spyByte >> PlayerRecord::kSpyMissionShift; }
std::uint8_t withCount(std::uint8_t spyByte, int count)
{
    // The count is clamped to 0..63 and only the count bits are replaced: a byte holding count 5
    // under some mission bits, given 70, keeps those mission bits and stores 63.
    return static_cast<std::uint8_t>((spyByte & kHighBits) | (std::clamp(count, 0, kMaxSpies) & kCountBits));
}

// The record of a civilization of the image; empty for anything else.
Player playerRecord(SaveImage& image, int p) { return isPlayer(image, p) ? record<PlayerRecord>(image, p) : Player{}; }

// Both records of a pair of different civilizations; empty views otherwise.
struct PairRecords {
    // Record views of the selected civilization (own) and of the other one; both are empty unless
    // the pair passed isPair.
    Player own;
    Player other;
    explicit operator bool() const { return own.valid() && other.valid(); }
};

// Builds both views only for two different civilizations; otherwise it returns default views,
// which test false.
PairRecords pairRecords(SaveImage& image, int p, int o)
{
    if (!isPair(image, p, o))
        return {};
    return {record<PlayerRecord>(image, p), record<PlayerRecord>(image, o)};
}

// The slot's spy byte of a civilization that has that slot; false otherwise.
bool usableSlot(const SaveImage& image, int p, int slot)
{
    // A slot is usable only below usedSlots (the player count minus one), so slots past the last
    // civilization are never written.
    return isPlayer(image, p) && slot >= 0 && slot < usedSlots(image, p);
}

// Each record keeps the value under the other side's player number: own at index o, other at index
// p.
template <class T>
void setBoth(const PairRecords& pair, ArrayField<T> field, int p, int o, T value)
{
    pair.own.set(field, o, value);
    pair.other.set(field, p, value);
}

} // namespace

// Slots skip the selected player: for p = 3, slots 0..2 show players 0..2 and slots 3..6 show
// players 4..7, so no slot ever shows p itself.
int slotPlayer(int p, int slot)
{
    if (p < 0 || p >= kMaxPlayers || slot < 0 || slot >= kSlots)
        return -1;
    return slot < p ? slot : slot + 1;
}

// The inverse of slotPlayer: for p = 3, player 4 is in slot 3 and player 2 is in slot 2.
int slotOf(int p, int o)
{
    if (p < 0 || p >= kMaxPlayers || o < 0 || o >= kMaxPlayers || o == p)
        return -1;
    return o < p ? o : o - 1;
}

bool isPair(const SaveImage& image, int p, int o) { return p != o && isPlayer(image, p) && isPlayer(image, o); }

// Every other civilization takes one slot, so the count is the number of player records minus one;
// any player number that is not a civilization gets 0.
int usedSlots(const SaveImage& image, int p) { return isPlayer(image, p) ? PlayerRecord::count(image) - 1 : 0; }

// The first threshold not below the value picks the entry: 0 passes -91..-7 and stops at 7 (k =
// 8), giving entry 8. A value of 100 reaches k = 16 and gives entry 0, and anything above 100
// meets no threshold and gives -1.
int levelEntry(int value)
{
    for (int k = 0; k < kRelationLevels; ++k)
        if (kLevelThresholds[k] >= value)
            return kRelationLevels - 1 - k;
    return -1;
}

// Entries outside 0..16 read as 0 here, which is why chooseLevel rejects them before calling this.
int levelValue(int entry) { return entry >= 0 && entry < kRelationLevels ? kLevelValues[entry] : 0; }

// Slots at or past usedSlots keep their default view, with other = -1.
std::array<SlotView, kSlots> slotViews(const SaveImage& image, int p)
{
    std::array<SlotView, kSlots> out{};
    const int used = usedSlots(image, p);
    if (used == 0)
        return out;
    const ConstRecordRef<PlayerRecord> own = record<PlayerRecord>(image, p);
    // Per-pair fields are read by player number o, but the spy byte is read by slot s.
    for (int s = 0; s < used; ++s) {
        const int o = slotPlayer(p, s);
        const ConstRecordRef<PlayerRecord> other = record<PlayerRecord>(image, o);
        SlotView& v = out[static_cast<std::size_t>(s)];
        v.other = o;
        const int race = other.get(PlayerRecord::kRace);
        // A stored race at or beyond kRaces is shown as -1.
        v.race = race < PlayerRecord::kRaces ? race : -1;
        v.leaderName = other.text(PlayerRecord::kLeaderName);
        v.civilizationName = other.text(PlayerRecord::kCivilizationName);
        v.defeated = other.get(PlayerRecord::kDefeated) != 0;
        // Bit o of the selected player's ignore byte holds its choice about player o.
        v.ignored = (own.get(PlayerRecord::kIgnored) >> o) & 1;
        v.treatyStatus = own.get(PlayerRecord::kTreatyStatus, o);
        const std::uint8_t spyByte = own.get(PlayerRecord::kSpies, s);
        v.spies = spyCount(spyByte);
        v.mission = spyMission(spyByte);
        v.relation = own.get(PlayerRecord::kRelation, o);
        v.level = levelEntry(v.relation);
    }
    return out;
}

// Only the count bits are returned; the bits above them are not.
int defensiveAgents(const SaveImage& image, int p)
{
    return isPlayer(image, p) ? spyCount(record<PlayerRecord>(image, p).get(PlayerRecord::kDefensiveAgents)) : 0;
}

int spyRace(const SaveImage& image, int p)
{
    if (!isPlayer(image, p))
        return -1;
    const int race = record<PlayerRecord>(image, p).get(PlayerRecord::kRace);
    return race < PlayerRecord::kRaces ? race : -1;
}

// ---- the page

void setRelation(SaveImage& image, int p, int o, int value)
{
    // The value is clamped to -100..100 before being narrowed to a signed byte, so 150 is stored
    // as 100 and never wraps.
    const PairRecords pair = pairRecords(image, p, o);
    if (!pair)
        return;
    setBoth<std::int8_t>(
        pair, PlayerRecord::kRelation, p, o, static_cast<std::int8_t>(std::clamp(value, kMinRelation, kMaxRelation)));
}

BoundedResult commitRelation(SaveImage& image, int p, int o, std::string_view text)
{
    const PairRecords pair = pairRecords(image, p, o);
    if (!pair)
        return {0, false, std::nullopt};
    // commitBounded writes only the selected player's side.
    const BoundedResult r = commitBounded(pair.own, PlayerRecord::kRelation.at(o), text);
    // Nothing typed yet ("" or a lone "-") leaves both sides alone; anything else
    // makes the pair agree on what this side now holds.
    if (text.empty() || text == "-")
        return r;
    // The other side copies the value that was stored, not the text, so both sides agree after any
    // bounding.
    pair.other.set(PlayerRecord::kRelation, p, pair.own.get(PlayerRecord::kRelation, o));
    return r;
}

// Out-of-range entries are refused here, because levelValue would otherwise write 0.
void chooseLevel(SaveImage& image, int p, int o, int entry)
{
    if (entry < 0 || entry >= kRelationLevels)
        return;
    setRelation(image, p, o, levelValue(entry));
}

void setSpies(SaveImage& image, int p, int slot, int count)
{
    if (!usableSlot(image, p, slot))
        return;
    const Player own = record<PlayerRecord>(image, p);
    own.set(PlayerRecord::kSpies, slot, withCount(own.get(PlayerRecord::kSpies, slot), count));
}

BoundedResult commitSpies(SaveImage& image, int p, int slot, std::string_view text)
{
    if (!usableSlot(image, p, slot))
        return {0, false, std::nullopt};
    const Player own = record<PlayerRecord>(image, p);
    const std::uint8_t spyByte = own.get(PlayerRecord::kSpies, slot);
    // The current count is passed in with the range 0..63; the result is then written through
    // withCount so the mission bits stay as they were.
    const BoundedResult r = applyBoundedNumber(text, spyCount(spyByte), 0, kMaxSpies, false, FieldWidth::Byte);
    own.set(PlayerRecord::kSpies, slot, withCount(spyByte, static_cast<int>(r.value)));
    return r;
}

void setMission(SaveImage& image, int p, int slot, int mission)
{
    // Missions 0..2 only; 3 can be read from a byte but is rejected here.
    if (!usableSlot(image, p, slot) || mission < 0 || mission >= kMissions)
        return;
    const Player own = record<PlayerRecord>(image, p);
    const std::uint8_t spyByte = own.get(PlayerRecord::kSpies, slot);
    // The count bits are kept, and everything above them is replaced by the mission.
    own.set(PlayerRecord::kSpies, slot,
        static_cast<std::uint8_t>((spyByte & kCountBits) | (mission << PlayerRecord::kSpyMissionShift)));
}

void setDefensiveAgents(SaveImage& image, int p, int count)
{
    const Player own = playerRecord(image, p);
    if (own)
        own.set(PlayerRecord::kDefensiveAgents, withCount(own.get(PlayerRecord::kDefensiveAgents), count));
}

BoundedResult commitDefensiveAgents(SaveImage& image, int p, std::string_view text)
{
    const Player own = playerRecord(image, p);
    if (!own)
        return {0, false, std::nullopt};
    const std::uint8_t agents = own.get(PlayerRecord::kDefensiveAgents);
    // Works like commitSpies on the single defensive-agent byte, so bits 6..7 are kept.
    const BoundedResult r = applyBoundedNumber(text, spyCount(agents), 0, kMaxSpies, false, FieldWidth::Byte);
    own.set(PlayerRecord::kDefensiveAgents, withCount(agents, static_cast<int>(r.value)));
    return r;
}

void setIgnored(SaveImage& image, int p, int o, bool ignored)
{
    if (!isPair(image, p, o))
        return;
    const Player own = record<PlayerRecord>(image, p);
    // Only the selected player's record changes; the other civilization's ignore byte is left
    // alone.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << o);
    const std::uint8_t bits = own.get(PlayerRecord::kIgnored);
    own.set(PlayerRecord::kIgnored, static_cast<std::uint8_t>(ignored ? bits | bit : bits & ~bit));
}

void removeAllAgents(SaveImage& image, int p)
{
    const Player own = playerRecord(image, p);
    if (!own)
        return;
    // The whole defensive-agent byte is written as 0. The spy loop then covers all seven slots,
    // not only the used ones, and keeps each mission.
    own.set(PlayerRecord::kDefensiveAgents, 0);
    for (int s = 0; s < kSlots; ++s)
        own.set(PlayerRecord::kSpies, s, withCount(own.get(PlayerRecord::kSpies, s), 0));
}

// Moves every slot's spy count into the defensive count, capped at 63, and returns the excess. For
// example, 50 agents plus spies of 10 and 8 gives 68, stores 63 and returns 5.
int recallAllAgents(SaveImage& image, int p)
{
    const Player own = playerRecord(image, p);
    if (!own)
        return 0;
    int sum = 0;
    for (int s = 0; s < kSlots; ++s) {
        const std::uint8_t spyByte = own.get(PlayerRecord::kSpies, s);
        sum += spyCount(spyByte);
        own.set(PlayerRecord::kSpies, s, withCount(spyByte, 0));
    }
    // The count alone grows; bits 6..7 of the byte are not part of it.
    const std::uint8_t agents = own.get(PlayerRecord::kDefensiveAgents);
    const int total = spyCount(agents) + sum;
    own.set(PlayerRecord::kDefensiveAgents, withCount(agents, total));
    return std::max(0, total - kMaxSpies);
}

// ---- treaties

Treaties treaties(const SaveImage& image, int p, int o)
{
    // Reads only the selected player's side; fields stay at their defaults unless the pair is
    // valid.
    Treaties t;
    if (!isPair(image, p, o))
        return t;
    const ConstRecordRef<PlayerRecord> own = record<PlayerRecord>(image, p);
    t.status = own.get(PlayerRecord::kTreatyStatus, o);
    t.tribute = own.get(PlayerRecord::kTribute, o);
    t.research = own.get(PlayerRecord::kResearchTreaty, o) != 0;
    t.researchAmount = own.get(PlayerRecord::kResearchAmount, o);
    t.trade = own.get(PlayerRecord::kTradeTreaty, o) != 0;
    t.tradeAmount = own.get(PlayerRecord::kTradeAmount, o);
    return t;
}

void setTreatyStatus(SaveImage& image, int p, int o, int status)
{
    const PairRecords pair = pairRecords(image, p, o);
    // Statuses outside 0..6 are ignored, as is an invalid pair.
    if (!pair || status < 0 || status >= kTreatyStatuses)
        return;
    setBoth<std::uint8_t>(pair, PlayerRecord::kTreatyStatus, p, o, static_cast<std::uint8_t>(status));
}

void setTribute(SaveImage& image, int p, int o, Tribute tribute)
{
    const PairRecords pair = pairRecords(image, p, o);
    if (!pair)
        return;
    setBoth<std::int16_t>(pair, PlayerRecord::kTribute, p, o, static_cast<std::int16_t>(tribute));
}

void toggleTribute(SaveImage& image, int p, int o, Tribute box)
{
    // Tribute::None is no box, so clicking it does nothing.
    if (!isPair(image, p, o) || box == Tribute::None)
        return;
    // std::as_const picks the read-only record overload. Only the selected player's side decides
    // whether the box is in force: with FivePercent in force, the TenPercent box switches to
    // TenPercent, and the FivePercent box ends the tribute.
    const bool inForce = record<PlayerRecord>(std::as_const(image), p).get(PlayerRecord::kTribute, o)
        == static_cast<std::int16_t>(box);
    setTribute(image, p, o, inForce ? Tribute::None : box);
}

void setResearchTreaty(SaveImage& image, int p, int o, bool on)
{
    const PairRecords pair = pairRecords(image, p, o);
    if (pair)
        setBoth<std::uint8_t>(pair, PlayerRecord::kResearchTreaty, p, o, on ? 1 : 0);
}

void setTradeTreaty(SaveImage& image, int p, int o, bool on)
{
    const PairRecords pair = pairRecords(image, p, o);
    if (pair)
        setBoth<std::uint8_t>(pair, PlayerRecord::kTradeTreaty, p, o, on ? 1 : 0);
}

void toggleResearchTreaty(SaveImage& image, int p, int o)
{
    // The current flag is read from the selected player's side, and the flipped value is written
    // on both sides.
    if (isPair(image, p, o))
        setResearchTreaty(image, p, o, !treaties(image, p, o).research);
}

void toggleTradeTreaty(SaveImage& image, int p, int o)
{
    if (isPair(image, p, o))
        setTradeTreaty(image, p, o, !treaties(image, p, o).trade);
}

namespace {
BoundedArrayField<std::int16_t> amountField(Amount amount)
{
    // Any value other than Research selects the trade amount.
    return amount == Amount::Research ? PlayerRecord::kResearchAmount : PlayerRecord::kTradeAmount;
}
} // namespace

void setAmount(SaveImage& image, int p, int o, Amount amount, int value, bool mirror)
{
    const PairRecords pair = pairRecords(image, p, o);
    if (!pair)
        return;
    const auto field = amountField(amount);
    // Clamped to -128..127 before being narrowed to 16 bits.
    const auto v = static_cast<std::int16_t>(std::clamp(value, kMinAmount, kMaxAmount));
    pair.own.set(field, o, v);
    // Without mirror, the other side keeps its own amount.
    if (mirror)
        pair.other.set(field, p, v);
}

BoundedResult commitAmount(SaveImage& image, int p, int o, Amount amount, std::string_view text, bool mirror)
{
    const PairRecords pair = pairRecords(image, p, o);
    if (!pair)
        return {0, false, std::nullopt};
    const auto field = amountField(amount);
    const BoundedResult r = commitBounded(pair.own, field.at(o), text);
    // As in commitRelation, empty text or a lone "-" leaves the other side alone; otherwise it
    // copies the stored value.
    if (mirror && !text.empty() && text != "-")
        pair.other.set(field, p, pair.own.get(field, o));
    return r;
}

} // namespace kesr::diplomacy
