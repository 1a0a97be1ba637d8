#pragma once

#include <string>
#include <vector>

#include "core/SaveImage.h"
#include "ships/ShipOps.h"
#include "records/ShipRecord.h"
#include "script/Registry.h"
#include "script/RecordFields.h"

// What the ships' script files share: how a ship is named in messages, the check
// that it is in use, and its own record as the bytes a setter may change.
namespace kesr::ships::scriptparts {

inline std::string shipText(int ship)
{
    return "ship " + std::to_string(ship);
}

inline void requireShip(const SaveImage& image, int ship)
{
    if (!isListed(image, ship))
        throw script::ScriptError(shipText(ship) + " is not in use");
}

inline std::vector<script::Region> ownRecord(const SaveImage&, int ship)
{
    return {script::regionOf<ShipRecord>(ship)};
}

} // namespace kesr::ships::scriptparts
