// The hub's open pipeline and a save on any image: the input is cut or zero-padded to
// 208000 bytes, opened, saved, and the saved bytes opened again. The table cursors and
// the home-planet lookup walk the first opened image; the second opening is held to the
// counts every opened image keeps. The checksum is left out: it reads every byte the
// same way whatever they hold, and its own tests cover it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "core/CharTables.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/RecordTables.h"
#include "hub/OpenSave.h"
#include "records/StarRecord.h"
#include "records/PlanetRecord.h"

using namespace kesr;

namespace {

void checkCounts(const SaveImage& image)
{
    const int stars = record<ImageRecord>(image).get(ImageRecord::kStarCount);
    const int planets = record<ImageRecord>(image).get(ImageRecord::kPlanetCount);
    fuzz::check(stars >= 0 && stars <= StarRecord::kLayout.capacity, "star count within the table");
    fuzz::check(planets >= 0 && planets <= PlanetRecord::kLayout.capacity, "planet count within the table");
}

void walk(SaveImage& image)
{
    for (TableType type : {TableType::Stars, TableType::Planets, TableType::Colonies, TableType::Ships,
             TableType::Players, TableType::Leaders}) {
        TableCursor cursor(image, type);
        int seen = 0;
        while (Record r = cursor.take(type)) {
            fuzz::check(r.bytes.size() == tableInfo(type).size, "a record has its table's size");
            ++seen;
        }
        fuzz::check(seen <= recordCount(image, type), "a cursor stays within its table");
    }
    for (int player = -1; player <= 8; ++player) {
        const int home = findHomePlanet(image, player);
        fuzz::check(home == -1 || (home >= 0 && home < PlanetRecord::kLayout.capacity), "a home planet is a planet");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CharTables tables;
    // Images kept for every input: a fresh one would be a 208 KB allocation each time.
    static SaveImage image;
    const std::size_t taken = std::min(size, SaveImage::kSize);
    if (taken > 0)
        std::memcpy(image.data(), data, taken);
    std::memset(image.data() + taken, 0, SaveImage::kSize - taken);

    prepareOpenedImage(image, tables);
    checkCounts(image);
    walk(image);

    // The program walks only opened images: the saved copy is checked once it is opened again.
    static SaveImage saved;
    copyForSaving(image, tables, saved);
    fuzz::check(saved.bytes().size() == SaveImage::kSize, "a saved image has the file's size");
    prepareOpenedImage(saved, tables);
    checkCounts(saved);
    return 0;
}
