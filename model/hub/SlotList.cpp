/*
 * Builds the rows of the save-slot chooser. readSlots finds each slot file, save1.gam to
 * save10.gam, in a folder, trying the exact name first and then any letter case. readSlotSummary
 * reads only the name, the star date and the first civilization's treasury from each file.
 * slotRowTexts words a summary through the language table, and the folder helpers compare folder
 * texts without a trailing separator.
 */
#include "hub/SlotList.h"

#include <algorithm>
#include <system_error>
#include <tuple>

#include "core/Bytes.h"
#include "core/FileRead.h"
#include "core/Format.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "core/SaveFile.h"
#include "records/PlayerRecord.h"

namespace kesr {

std::string SlotSummary::nameText() const { return fieldText(name); }

SlotRowTexts slotRowTexts(const SlotSummary& slot, int index, const LanguageTable& texts)
{
    constexpr int kEmptyText = 6;
    constexpr int kNumberText = 13;
    constexpr int kStarDateText = 14;
    constexpr int kMoneyText = 15;
    using V = std::int64_t;
    SlotRowTexts row;
    // Rows are numbered from 1, so index 0 fills text 13 with 1.
    row.number = formatText(texts.text(kNumberText), {V{index + 1}});
    if (slot.empty()) {
        row.name = texts.text(kEmptyText);
        return row;
    }
    row.name = slot.nameText();
    // The star date is stored in tenths, so 12345 fills the text with 1234 and 5.
    row.starDate = formatText(texts.text(kStarDateText), {V{slot.starDate / 10}, V{slot.starDate % 10}});
    // The money is grouped with the language's separator first and goes into the text as a string.
    row.money = formatText(texts.text(kMoneyText), {formatThousands(slot.money, texts.thousandsSeparator())});
    return row;
}

namespace {

// For example, slotFileName(3) gives "save3.gam".
std::string slotFileName(int n) { return "save" + std::to_string(n) + ".gam"; }

} // namespace

std::filesystem::path slotPath(const std::filesystem::path& folder, int n)
{
    const std::string wanted = slotFileName(n);
    std::error_code ec;
    // Prefer the exact name; otherwise any letter case (games copied from other systems).
    if (std::filesystem::exists(folder / wanted, ec))
        return folder / wanted;
    // An empty folder is listed as the current directory, and the returned path stays relative to
    // it.
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    // Any listing error ends the loop, and the exact name is then returned as a fallback.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (equalsIgnoreCase(name, wanted))
            return folder / name;
    }
    // With no match the exact name is returned even though it does not exist, so reading it leaves
    // the slot empty.
    return folder / wanted;
}

SlotSummary readSlotSummary(const std::filesystem::path& file, int n, const CharTables& tables)
{
    SlotSummary s;
    s.path = file;
    // A row shows three fields: only they are read, of a file exactly one save long.
    // The money shown is the treasury of the first civilization, whatever the player count.
    static_assert(ImageRecord::kSaveName.width() <= std::tuple_size_v<decltype(s.name)>);
    std::array<std::uint8_t, 4> starDate{};
    std::array<std::uint8_t, 4> money{};
    const FilePart parts[] = {
        {ImageRecord::kSaveName.offset, ByteSpan(s.name).first(ImageRecord::kSaveName.width())},
        {ImageRecord::kStarDate.offset, starDate},
        {PlayerRecord::kLayout.first + PlayerRecord::kTreasury.offset, money},
    };
    // On a failed read the name is zeroed so that no partly read bytes remain, and slotNumber
    // stays -1, so the slot counts as empty.
    if (!readRegularFileParts(file, SaveImage::kSize, parts)) {
        s.name = {};
        return s;
    }
    sanitizeSaveName(s.name);
    // Only the name's length bytes are converted to display characters, after the name has been
    // cleaned.
    tables.convert(ByteSpan(s.name).first(ImageRecord::kSaveName.length), ConvertDirection::ToDisplay);
    s.money = readI32(money, 0);
    s.starDate = readI32(starDate, 0);
    // slotNumber is set last, so only a slot whose file was read in full is non-empty.
    s.slotNumber = n;
    return s;
}

std::array<SlotSummary, kSlotCount> readSlots(const std::filesystem::path& folder, const CharTables& tables)
{
    // The paths as slotPath finds them, with one look through the folder for them all.
    std::array<std::filesystem::path, kSlotCount> paths;
    std::array<bool, kSlotCount> found{};
    std::error_code ec;
    // The folder is listed only when an exact name is missing, and then once for all slots instead
    // of once per slot as slotPath would do.
    bool anyMissing = false;
    for (int n = 1; n <= kSlotCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        paths[i] = folder / slotFileName(n);
        found[i] = std::filesystem::exists(paths[i], ec);
        anyMissing = anyMissing || !found[i];
    }
    if (anyMissing) {
        std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
        for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            for (int n = 1; n <= kSlotCount; ++n) {
                const auto i = static_cast<std::size_t>(n - 1);
                // The found flag keeps the first case-insensitive match for each slot.
                if (!found[i] && equalsIgnoreCase(name, slotFileName(n))) {
                    paths[i] = folder / name;
                    found[i] = true;
                }
            }
        }
    }
    std::array<SlotSummary, kSlotCount> slots;
    for (int n = 1; n <= kSlotCount; ++n)
        slots[static_cast<std::size_t>(n - 1)] = readSlotSummary(paths[static_cast<std::size_t>(n - 1)], n, tables);
    return slots;
}

std::string normalizedFolderText(std::string text)
{
    // The text is cut to kMaxFolderText first, and then one trailing separator is dropped: "a\\"
    // becomes "a", but "a//" becomes "a/".
    if (text.size() > kMaxFolderText)
        text.resize(kMaxFolderText);
    if (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return text;
}

bool sameFolderText(const std::string& a, const std::string& b)
{
    // The comparison is exact and case-sensitive after normalizing.
    return normalizedFolderText(a) == normalizedFolderText(b);
}

} // namespace kesr
