#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/LanguageTable.h"
#include "core/SaveImage.h"

namespace kesr {

// What the hub's six summary lines count.
struct HubSummary {
    int stars = 0;
    int blackHoles = 0;
    int nebulae = 0;
    int planets = 0;
    int asteroidBelts = 0;
    int gasGiants = 0;
    int monsters = 0;
    int guardians = 0;
    int antaraner = 0;
    int civilizationShips = 0;
    int colonies = 0;
    int outposts = 0;
    int players = 0;
    std::int32_t starDate = 0;
};

HubSummary summarize(const SaveImage& image);

// The six lines (texts 44 to 49 filled in), in Windows-1252.
std::array<std::string, 6> summaryLines(const HubSummary& summary, const LanguageTable& texts);

} // namespace kesr
