#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/CharTables.h"
#include "core/LanguageTable.h"
#include "core/RecordId.h"
#include "core/SaveImage.h"

namespace kesr::search {

// Texts of the hits and of the hub's search field.
namespace text {
inline constexpr int kLabel = 4100; // "Suchen:"
inline constexpr int kFieldHelp = 4101;
inline constexpr int kListHelp = 4102;
inline constexpr int kMenu = 4103; // "&Suchen"
inline constexpr int kNoHit = 4104;
inline constexpr int kSystem = 4105;       // "System %s"
inline constexpr int kBlackHole = 4106;    // "Schwarzes Loch %s"
inline constexpr int kPlanet = 4107;       // "Planet %s (%s)"
inline constexpr int kColony = 4108;       // "Kolonie auf %s (%s)"
inline constexpr int kOutpost = 4109;      // "Außenposten auf %s (%s)"
inline constexpr int kShip = 4110;         // "Schiff »%s« (%s, %s)"
inline constexpr int kShipNoPlace = 4111;  // "Schiff »%s« (%s)"
inline constexpr int kInOrbit = 4112;      // "im Orbit von %s"
inline constexpr int kInHyperspace = 4113; // "im Hyperraum nach %s"
inline constexpr int kLeaving = 4114;      // "im Aufbruch von %s"
inline constexpr int kBeingBuilt = 4115;   // "im Bau bei %s"
inline constexpr int kDestroyed = 4116;    // "zerstört"
inline constexpr int kLeader = 4117;       // "Anführer %s (%s)"
inline constexpr int kLeaderAt = 4118;     // "Anführer %s (%s, %s)"
inline constexpr int kLeaderShip = 4119;   // "Schiff »%s«"
inline constexpr int kLeaderSystem = 4120; // "System %s"
inline constexpr int kCivilization = 4121; // "Zivilisation %s (%s)"
inline constexpr int kHitCount = 4122;     // "%i Treffer"
// Texts of the built-in table (below the added ones) that the hits use.
inline constexpr int kKindTexts = 432;        // empty, belt, giant, planet
inline constexpr int kClimateTexts = 456;     // 10 climates
inline constexpr int kProfessionTexts = 2035; // ship officer, colony leader
inline constexpr int kNonPlayerOwners = 768;  // owners 8..14
} // namespace text

// One record found: what it is and the line that names it (display characters,
// Windows-1252), e.g. "Schiff »Adler« (Darloks, im Orbit von Tau)".
struct Hit {
    RecordId record;
    std::string text;
    bool operator==(const Hit&) const = default;
};

// Every record in use whose name contains `query` (display characters), compared
// in the folded form of the character tables; "#12" finds the records numbered 12
// of every table instead. Hits whose name begins with the query come first, then
// by subject (systems, planets, colonies, ships, leaders, civilizations) and
// number. An empty query finds nothing.
std::vector<Hit> find(
    const SaveImage& image, const LanguageTable& texts, const CharTables& chars, std::string_view query);

// The words of one record, as a hit names it; empty for a record not in use.
std::string describe(const SaveImage& image, const LanguageTable& texts, RecordId record);

} // namespace kesr::search
