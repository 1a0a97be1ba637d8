/*
 * Readies a freshly read image for the hub and builds the image a save writes. Names switch
 * between display and game form, and star and planet tables are compacted: with force on opening,
 * without it on saving, where the live image itself is compacted before the copy is made. A check
 * of the records yields a help-bar notice.
 */
#include "hub/OpenSave.h"

#include "records/ImageOps.h"
#include "core/Format.h"
#include "records/ImageRecord.h"
#include "hub/Check.h"

namespace kesr {

void prepareOpenedImage(SaveImage& image, const CharTables& tables)
{
    convertNames(image, tables, ConvertDirection::ToDisplay);
    sanitizeSaveName(record<ImageRecord>(image).chars(ImageRecord::kSaveName));
    compactStars(image, true);
    compactPlanets(image, true);
}

void copyForSaving(SaveImage& image, const CharTables& tables, SaveImage& into)
{
    compactStars(image, false);
    compactPlanets(image, false);
    into = image;
    convertNames(into, tables, ConvertDirection::ToGame);
}

SaveImage imageForSaving(SaveImage& image, const CharTables& tables)
{
    SaveImage copy;
    copyForSaving(image, tables, copy);
    return copy;
}

std::string openingCheckNotice(const SaveImage& image, const LanguageTable& texts)
{
    constexpr int kFileMenu = 2265;
    const int errors = checkImage(image).errors();
    // A save the check finds no errors in gives an empty notice.
    if (errors == 0)
        return {};
    // Menu texts carry '&' before their access key.
    auto plain = [&](int id) {
        std::string t = texts.text(id);
        std::erase(t, '&');
        return t;
    };
    return formatText(
        texts.text(checktext::kHubErrorsFound), {std::int64_t{errors}, plain(kFileMenu), plain(checktext::kMenu)});
}

} // namespace kesr
