/*
 * Fills three pairs of from/to combos with the value texts for size, type and special. Each
 * to-combo stays disabled while its from-combo is on off. rules() turns the combo rows and the
 * convert check box into rule values. The buttons only end the dialog with a result code, so
 * applying or wiping is left to whoever opened it.
 */
#include "pages/galaxy/CGalaxy_Auto.h"

#include "ui/Context.h"

namespace kesr {

namespace {

// Each text block lists the value names first, then the all and off entries, so fillPair reads
// those at first + values and first + values + 1. The random entry has its own id.
constexpr int kSizeTexts = 195; // large, medium, small, all, off; then random
constexpr int kSizeRandom = 200;
constexpr int kTypeTexts = 201; // six colours, all, off
constexpr int kTypeRandom = 209;
constexpr int kSpecialTexts = 210; // seven specials, all, off
constexpr int kSpecialRandom = 219;

} // namespace

CGalaxy_Auto::CGalaxy_Auto(ui::Context& context, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
{
    setCancelCode(kCancelled);
    fillPair(kSizeFrom, kSizeTo, kSizeTexts, galaxy::kSizeValues, kSizeTexts + 3, kSizeTexts + 4, kSizeRandom);
    fillPair(kTypeFrom, kTypeTo, kTypeTexts, galaxy::kTypeValues, kTypeTexts + 6, kTypeTexts + 7, kTypeRandom);
    fillPair(kSpecialFrom, kSpecialTo, kSpecialTexts, galaxy::kSpecialValues, kSpecialTexts + 7, kSpecialTexts + 8,
        kSpecialRandom);
}

// For n values, the from combo gets n + 2 rows (row n is all, row n + 1 is off) and the to combo
// gets n + 1 rows (row n is random). Each row's data equals its index. The pair starts on off, so
// the to combo starts disabled.
void CGalaxy_Auto::fillPair(int from, int to, int firstText, int values, int allText, int offText, int randomText)
{
    const ui::Context& ctx = context();
    for (int i = 0; i < values; ++i) {
        addRow(from, ctx.text(firstText + i), i);
        addRow(to, ctx.text(firstText + i), i);
    }
    addRow(from, ctx.text(allText), values);
    addRow(from, ctx.text(offText), values + 1);
    addRow(to, ctx.text(randomText), values);
    setCurrentRow(from, values + 1);
    setCurrentRow(to, 0);
    enableTo(from);
}

void CGalaxy_Auto::enableTo(int from)
{
    // The "to" combo is beside its "from" combo; "off" is the last entry.
    setItemEnabled(from + 1, currentRow(from) != rowCount(from) - 1);
}

galaxy::AutoRule CGalaxy_Auto::rule(int from, int values) const
{
    // The rule holds the value count plus the raw row numbers, so all, off and random reach the
    // caller as rows n, n + 1 and n.
    return {values, currentRow(from), currentRow(from + 1)};
}

galaxy::AutoRules CGalaxy_Auto::rules() const
{
    return {rule(kSizeFrom, galaxy::kSizeValues), rule(kTypeFrom, galaxy::kTypeValues),
        rule(kSpecialFrom, galaxy::kSpecialValues), checked(kConvert)};
}

void CGalaxy_Auto::onSelect(int id)
{
    if (id == kSizeFrom || id == kTypeFrom || id == kSpecialFrom)
        enableTo(id);
}

void CGalaxy_Auto::onClick(int id)
{
    switch (id) {
    case kRun:
        finish(kApplied);
        break;
    case kWipe:
        finish(kWiped);
        break;
    case kCancel:
        finish(kCancelled);
        break;
    default:
        break;
    }
}

} // namespace kesr
