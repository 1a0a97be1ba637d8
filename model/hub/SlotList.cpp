#include "hub/SlotList.h"

#include <algorithm>
#include <system_error>

#include "core/Format.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "core/SaveFile.h"
#include "records/PlayerRecord.h"

namespace kesr {

std::string SlotSummary::nameText() const
{
    return fieldText(name);
}

SlotRowTexts slotRowTexts(const SlotSummary& slot, int index, const LanguageTable& texts)
{
    constexpr int kEmptyText = 6;
    constexpr int kNumberText = 13;
    constexpr int kStarDateText = 14;
    constexpr int kMoneyText = 15;
    using V = std::int64_t;
    SlotRowTexts row;
    row.number = formatText(texts.text(kNumberText), {V{index + 1}});
    if (slot.empty()) {
        row.name = texts.text(kEmptyText);
        return row;
    }
    row.name = slot.nameText();
    row.starDate = formatText(texts.text(kStarDateText), {V{slot.starDate / 10}, V{slot.starDate % 10}});
    row.money = formatText(texts.text(kMoneyText), {formatThousands(slot.money, texts.thousandsSeparator())});
    return row;
}

std::filesystem::path slotPath(const std::filesystem::path& folder, int n)
{
    const std::string wanted = "save" + std::to_string(n) + ".gam";
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    // Prefer the exact name; otherwise any letter case (games copied from other systems).
    if (std::filesystem::exists(folder / wanted, ec))
        return folder / wanted;
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (equalsIgnoreCase(name, wanted))
            return folder / name;
    }
    return folder / wanted;
}

SlotSummary readSlotSummary(const std::filesystem::path& file, int n, const CharTables& tables)
{
    SlotSummary s;
    s.path = file;
    ReadResult r = readSaveFile(file, false);
    if (!r.image)
        return s;
    const SaveImage& image = *r.image;
    const ConstRecordRef<ImageRecord> fields = record<ImageRecord>(image);
    const ConstByteSpan name = fields.bytes(ImageRecord::kSaveName);
    std::copy_n(name.begin(), std::min(name.size(), s.name.size()), s.name.begin());
    sanitizeSaveName(s.name);
    tables.convert(ByteSpan(s.name).first(ImageRecord::kSaveName.length), ConvertDirection::ToDisplay);
    // The money shown is the treasury of the first civilization, whatever the player count.
    s.money = record<PlayerRecord>(image, 0).get(PlayerRecord::kTreasury);
    s.starDate = fields.get(ImageRecord::kStarDate);
    s.slotNumber = n;
    return s;
}

std::array<SlotSummary, kSlotCount> readSlots(const std::filesystem::path& folder, const CharTables& tables)
{
    std::array<SlotSummary, kSlotCount> slots;
    for (int n = 1; n <= kSlotCount; ++n)
        slots[static_cast<std::size_t>(n - 1)] = readSlotSummary(slotPath(folder, n), n, tables);
    return slots;
}

std::string normalizedFolderText(std::string text)
{
    if (text.size() > kMaxFolderText)
        text.resize(kMaxFolderText);
    if (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return text;
}

bool sameFolderText(const std::string& a, const std::string& b)
{
    return normalizedFolderText(a) == normalizedFolderText(b);
}

} // namespace kesr
