#include "hub/OpenSave.h"

#include "core/ImageOps.h"
#include "core/ImageRecord.h"

namespace kesr {

std::uint16_t prepareOpenedImage(SaveImage& image, const CharTables& tables)
{
    convertNames(image, tables, ConvertDirection::ToDisplay);
    sanitizeSaveName(record<ImageRecord>(image).chars(ImageRecord::kSaveName));
    compactStars(image, true);
    compactPlanets(image, true);
    return checksum(image);
}

SaveImage imageForSaving(SaveImage& image, const CharTables& tables)
{
    compactStars(image, false);
    compactPlanets(image, false);
    SaveImage copy = image;
    convertNames(copy, tables, ConvertDirection::ToGame);
    return copy;
}

} // namespace kesr
