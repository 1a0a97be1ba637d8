/*
 * Reads and writes the design date, the just-completed flag and the AI mission of a ship record.
 * Each writer first requires the ship to be in use and otherwise returns an empty result or false.
 */
#include "ships/ShipMisc.h"

#include <cstdint>

#include "records/Record.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"

namespace kesr::ships {

namespace {

using S = ShipRecord;

constexpr int kTenths = 10;

} // namespace

// The date is split by tens. A stored 35012 gives turn 13, year 3501 and tenth 2. An unlisted ship
// gives all zeros.
MiscValues miscValues(const SaveImage& image, int ship)
{
    if (!isListed(image, ship))
        return {};
    const ConstRecordRef<S> rec = record<S>(image, ship);
    const int date = rec.get(S::kDesignDate);
    return {
        date - kTurnOffset, date / kTenths, date % kTenths, rec.get(S::kJustCompleted) == 1, rec.get(S::kAiMission)};
}

BoundedResult commitDesignTurn(SaveImage& image, int ship, std::string_view text)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return {0, false, std::nullopt};
    const int date = rec.get(S::kDesignDate);
    // Clamped to the turns the date can hold, never wrapped around.
    const BoundedResult turn
        = applyBoundedNumber(text, date - kTurnOffset, kFirstTurn, kLastTurn, true, FieldWidth::Int);
    // The turn is clamped to kFirstTurn..kLastTurn, so the stored value stays within 0..65535 and
    // fits 16 bits; turn 1 stores 35000.
    const auto stored = static_cast<std::uint16_t>(turn.value + kTurnOffset);
    if (stored != date)
        rec.set(S::kDesignDate, stored);
    return turn;
}

BoundedResult commitAiMission(SaveImage& image, int ship, std::string_view text)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return {0, false, std::nullopt};
    return commitBounded(rec, S::kAiMission, text);
}

bool toggleJustCompleted(SaveImage& image, int ship)
{
    const RecordRef<S> rec = recordInUse<S>(image, ship);
    if (!rec)
        return false;
    // Any value other than 1 counts as off, so a stored 2 toggles to 1.
    const bool on = rec.get(S::kJustCompleted) != 1;
    rec.set(S::kJustCompleted, static_cast<std::uint8_t>(on ? 1 : 0));
    return on;
}

} // namespace kesr::ships
