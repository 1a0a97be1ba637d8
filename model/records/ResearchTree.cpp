#include "records/ResearchTree.h"

#include <array>

#include "records/PlayerRecord.h"

namespace kesr::research {

static_assert(kFirstFieldId == PlayerRecord::kFieldIdBase);

namespace {

// Rows of each area in display order: a field (type 1) or group header (type 3),
// its technologies (type 2, or 4 when granted with a starting field), and a blank
// row (type 0) between groups.
constexpr TreeRow kArea0[] = {
    {1, 44, 80}, // Astrobiologie
    {2, 61, 44},
    {2, 87, 44},
    {0, -1, -1},
    {1, 27, 400}, // Fortschrittliche Biologie
    {2, 39, 27},
    {2, 48, 27},
    {2, 162, 27},
    {0, -1, -1},
    {1, 60, 900}, // Gentechnologie
    {2, 107, 60},
    {2, 182, 60},
    {0, -1, -1},
    {1, 61, 1150}, // Genetische Mutationen
    {2, 183, 61},
    {0, -1, -1},
    {1, 70, 1500}, // Makrogenetik
    {2, 178, 70},
    {2, 198, 70},
    {0, -1, -1},
    {1, 56, 2750}, // Evolutionsgenetik
    {2, 84, 56},
    {2, 147, 56},
    {0, -1, -1},
    {1, 43, 4500}, // Künstliche Lebensformen
    {2, 28, 43},
    {2, 193, 43},
    {0, -1, -1},
    {1, 96, 7500}, // Transgenetik
    {2, 29, 96},
    {2, 62, 96},
    {2, 74, 96},
};
constexpr TreeRow kArea1[] = {
    {1, 81, 50}, // Kernspaltung
    {4, 69, 81},
    {4, 119, 81},
    {4, 120, 81},
    {0, -1, -1},
    {1, 49, 80}, // Kalte Fusion
    {4, 41, 49},
    {4, 109, 49},
    {4, 189, 49},
    {0, -1, -1},
    {1, 31, 250}, // Fortschrittliche Fusion
    {2, 20, 31},
    {2, 71, 31},
    {2, 72, 31},
    {0, -1, -1},
    {1, 67, 900}, // Ionenspaltung
    {2, 96, 67},
    {2, 97, 67},
    {2, 161, 67},
    {0, -1, -1},
    {1, 39, 2000}, // Antimateriespaltung
    {2, 10, 39},
    {2, 11, 39},
    {2, 12, 39},
    {0, -1, -1},
    {1, 72, 2750}, // Materie-Energieumwandlung
    {2, 68, 72},
    {2, 190, 72},
    {0, -1, -1},
    {1, 63, 3500}, // Hochenergieverteilung
    {2, 60, 63},
    {2, 85, 63},
    {2, 89, 63},
    {0, -1, -1},
    {1, 64, 4500}, // Hyperdimensionale Spaltung
    {2, 88, 64},
    {2, 90, 64},
    {2, 146, 64},
    {0, -1, -1},
    {1, 66, 10000}, // Interphasenspaltung
    {2, 95, 66},
    {2, 118, 66},
    {2, 139, 66},
};
constexpr TreeRow kArea2[] = {
    {1, 83, 50}, // Physik
    {4, 100, 83},
    {4, 101, 83},
    {4, 157, 83},
    {0, -1, -1},
    {1, 57, 150}, // Fusionsphysik
    {2, 70, 57},
    {2, 73, 57},
    {0, -1, -1},
    {1, 92, 250}, // Tachyonphysik
    {2, 26, 92},
    {2, 180, 92},
    {2, 181, 92},
    {0, -1, -1},
    {1, 80, 900}, // Neutrinophysik
    {2, 115, 80},
    {2, 116, 80},
    {0, -1, -1},
    {1, 42, 1150}, // Künstliche Gravitation
    {2, 79, 42},
    {2, 131, 42},
    {2, 188, 42},
    {0, -1, -1},
    {1, 91, 1500}, // Subraumphysik
    {2, 99, 91},
    {2, 176, 91},
    {0, -1, -1},
    {1, 78, 2000}, // Multiphasenphysik
    {2, 112, 78},
    {2, 127, 78},
    {2, 128, 78},
    {0, -1, -1},
    {1, 85, 3500}, // Plasmaphysik
    {2, 137, 85},
    {2, 138, 85},
    {2, 140, 85},
    {0, -1, -1},
    {1, 77, 4500}, // Multidimensionale Physik
    {2, 52, 77},
    {2, 54, 77},
    {0, -1, -1},
    {1, 65, 6000}, // Hyperdimensionale Physik
    {2, 91, 65},
    {2, 105, 65},
    {2, 160, 65},
    {0, -1, -1},
    {1, 95, 15000}, // Temporalphysik
    {2, 170, 95},
    {2, 174, 95},
    {2, 185, 95},
};
constexpr TreeRow kArea3[] = {
    {1, 55, 50}, // Technik
    {4, 40, 55},
    {4, 103, 55},
    {4, 168, 55},
    {0, -1, -1},
    {1, 30, 80}, // Fortschrittliche Technik
    {2, 13, 30},
    {2, 56, 30},
    {2, 66, 30},
    {0, -1, -1},
    {1, 29, 150}, // Fortschrittliche Fertigung
    {2, 22, 29},
    {2, 82, 29},
    {2, 132, 29},
    {0, -1, -1},
    {1, 47, 250}, // Kapselkonstruktion
    {2, 25, 47},
    {2, 179, 47},
    {2, 192, 47},
    {0, -1, -1},
    {1, 46, 400}, // Astrotechnik
    {2, 14, 46},
    {2, 67, 46},
    {2, 164, 46},
    {0, -1, -1},
    {1, 88, 650}, // Robotertechnik
    {2, 27, 88},
    {2, 144, 88},
    {2, 156, 88},
    {0, -1, -1},
    {1, 89, 900}, // Servomechanik
    {2, 4, 89},
    {2, 17, 89},
    {2, 64, 89},
    {0, -1, -1},
    {1, 45, 1150}, // Astrokonstruktion
    {2, 24, 45},
    {2, 133, 45},
    {2, 186, 45},
    {0, -1, -1},
    {1, 34, 1500}, // Fortschrittliche Herstellung
    {2, 16, 34},
    {2, 23, 34},
    {2, 152, 34},
    {0, -1, -1},
    {1, 37, 2000}, // Fortschrittliche Robotertechnik
    {2, 31, 37},
    {2, 154, 37},
    {0, -1, -1},
    {1, 93, 3500}, // Tektonische Verfahren
    {2, 49, 93},
    {2, 50, 93},
    {0, -1, -1},
    {1, 68, 6000}, // Superskalare Konstruktion
    {2, 3, 68},
    {2, 83, 68},
    {2, 169, 68},
    {0, -1, -1},
    {1, 84, 7500}, // Planetoidenkonstruktion
    {2, 15, 84},
    {2, 55, 84},
};
constexpr TreeRow kArea4[] = {
    {1, 33, 250}, // Fortschrittlicher Magnetismus
    {2, 33, 33},
    {2, 57, 33},
    {2, 104, 33},
    {0, -1, -1},
    {1, 62, 650}, // Gravitationsfelder
    {2, 9, 62},
    {2, 80, 62},
    {2, 94, 62},
    {0, -1, -1},
    {1, 71, 900}, // Magnetogravitation
    {2, 34, 71},
    {2, 134, 71},
    {2, 196, 71},
    {0, -1, -1},
    {1, 53, 1500}, // Elektromagnetische Refraktion
    {2, 124, 53},
    {2, 172, 53},
    {2, 173, 53},
    {0, -1, -1},
    {1, 98, 2000}, // Warpfelder
    {2, 102, 98},
    {2, 148, 98},
    {2, 197, 98},
    {0, -1, -1},
    {1, 90, 2750}, // Subraumfelder
    {2, 35, 90},
    {2, 78, 90},
    {2, 111, 90},
    {0, -1, -1},
    {1, 52, 3500}, // Distorsionsfelder
    {2, 38, 52},
    {2, 81, 52},
    {2, 171, 52},
    {0, -1, -1},
    {1, 87, 4500}, // Quantenfelder
    {2, 36, 87},
    {2, 130, 87},
    {2, 199, 87},
    {0, -1, -1},
    {1, 97, 7500}, // Transwarpfelder
    {2, 53, 97},
    {2, 93, 97},
    {2, 177, 97},
    {0, -1, -1},
    {1, 94, 15000}, // Temporalfelder
    {2, 37, 94},
    {2, 126, 94},
    {2, 129, 94},
};
constexpr TreeRow kArea5[] = {
    {1, 48, 50}, // Chemie
    {4, 63, 48},
    {4, 121, 48},
    {4, 167, 48},
    {4, 187, 35},
    {0, -1, -1},
    {1, 35, 250}, // Fortschrittliche Metallurgie
    {2, 51, 35},
    {2, 191, 35},
    {0, -1, -1},
    {1, 28, 650}, // Fortschrittliche Chemie
    {2, 106, 28},
    {2, 142, 28},
    {0, -1, -1},
    {1, 73, 1150}, // Molekularkompression
    {2, 19, 73},
    {2, 98, 73},
    {2, 149, 73},
    {0, -1, -1},
    {1, 79, 2000}, // Nanotechnologie
    {2, 108, 79},
    {2, 113, 79},
    {2, 203, 79},
    {0, -1, -1},
    {1, 76, 4500}, // Molekularmanipulation
    {2, 117, 76},
    {2, 194, 76},
    {2, 202, 76},
    {0, -1, -1},
    {1, 74, 10000}, // Molekularkontrolle
    {2, 2, 74},
    {2, 184, 74},
};
constexpr TreeRow kArea6[] = {
    {1, 54, 50}, // Elektronik
    {4, 58, 54},
    {0, -1, -1},
    {1, 82, 150}, // Optronik
    {2, 46, 82},
    {2, 122, 82},
    {2, 155, 82},
    {0, -1, -1},
    {1, 41, 400}, // Künstliche Intelligenz
    {2, 114, 41},
    {2, 158, 41},
    {2, 159, 41},
    {0, -1, -1},
    {1, 86, 900}, // Positronik
    {2, 86, 86},
    {2, 136, 86},
    {2, 143, 86},
    {0, -1, -1},
    {1, 40, 1500}, // Künstliches Bewußtsein
    {2, 43, 40},
    {2, 59, 40},
    {2, 151, 40},
    {0, -1, -1},
    {1, 51, 2750}, // Cybertronik
    {2, 21, 51},
    {2, 44, 51},
    {2, 175, 51},
    {0, -1, -1},
    {1, 50, 3500}, // Cybertechnologie
    {2, 6, 50},
    {2, 7, 50},
    {2, 8, 50},
    {0, -1, -1},
    {1, 59, 4500}, // Galaktische Netzwerke
    {2, 76, 59},
    {2, 195, 59},
    {0, -1, -1},
    {1, 75, 6000}, // Molekulartronik
    {2, 1, 75},
    {2, 110, 75},
    {2, 141, 75},
};
constexpr TreeRow kArea7[] = {
    {1, 36, 150}, // Militärische Taktiken
    {2, 163, 36},
    {0, -1, -1},
    {1, 99, 650}, // Alien-Beziehungen
    {2, 5, 99},
    {2, 200, 99},
    {0, -1, -1},
    {1, 69, 1150}, // Makroökonomie
    {2, 135, 69},
    {0, -1, -1},
    {1, 38, 2000}, // Lehrmethoden
    {2, 18, 38},
    {0, -1, -1},
    {1, 32, 4500}, // Fortschrittliche Regierungsform
    {2, 42, 32},
    {2, 65, 32},
    {2, 77, 32},
    {2, 92, 32},
    {0, -1, -1},
    {1, 58, 6000}, // Galaktische Ökonomie
    {2, 75, 58},
};
constexpr TreeRow kArea8[] = {
    {3, 100, 100}, // Antaranertechnologie
    {2, 30, 100},
    {2, 45, 100},
    {2, 47, 100},
    {2, 123, 100},
    {2, 125, 100},
    {2, 150, 100},
    {2, 153, 100},
    {2, 165, 100},
    {2, 201, 100},
    {0, -1, -1},
    {3, 334, 334}, // Sonstiges
    {2, 32, 334},
    {2, 145, 334},
    {2, 166, 334},
};

constexpr std::array<std::span<const TreeRow>, kAreas> kTree = {
    kArea0,
    kArea1,
    kArea2,
    kArea3,
    kArea4,
    kArea5,
    kArea6,
    kArea7,
    kArea8,
};

} // namespace

std::span<const TreeRow> areaRows(int area)
{
    if (area < 0 || area >= kAreas)
        return {};
    return kTree[static_cast<std::size_t>(area)];
}

std::int32_t fieldCost(int fieldId)
{
    for (int a = 0; a < kResearchAreas; ++a)
        for (const TreeRow& row : areaRows(a))
            if (row.type == kField && row.id == fieldId)
                return row.value;
    return 0;
}

FieldPlace findField(int fieldId)
{
    for (int a = 0; a < kResearchAreas; ++a) {
        const auto rows = areaRows(a);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].type == kField && rows[r].id == fieldId)
                return {a, static_cast<int>(r)};
    }
    return {};
}

bool isField(int fieldId) { return findField(fieldId).area >= 0; }

Current current(const SaveImage& image, int player)
{
    if (!PlayerRecord::inUse(image, player))
        return {};
    const ConstRecordRef<PlayerRecord> rec = record<PlayerRecord>(image, player);
    return {rec.get(PlayerRecord::kCurrentField) + kFirstFieldId, rec.get(PlayerRecord::kCurrentTech)};
}

Creativity creativity(const SaveImage& image, int player)
{
    if (!PlayerRecord::inUse(image, player))
        return Creativity::Normal;
    const ConstRecordRef<PlayerRecord> rec = record<PlayerRecord>(image, player);
    if (rec.get(PlayerRecord::kCreative) == 1)
        return Creativity::Creative;
    if (rec.get(PlayerRecord::kUncreative) == 1)
        return Creativity::Uncreative;
    return Creativity::Normal;
}

void setCreativity(SaveImage& image, int player, Creativity c)
{
    if (!PlayerRecord::inUse(image, player))
        return;
    const RecordRef<PlayerRecord> rec = record<PlayerRecord>(image, player);
    rec.set(PlayerRecord::kCreative, c == Creativity::Creative ? 1 : 0);
    rec.set(PlayerRecord::kUncreative, c == Creativity::Uncreative ? 1 : 0);
}

} // namespace kesr::research
