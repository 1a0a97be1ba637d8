/*
 * Sets many ships at once from the companion beside the ships page. The constructor fills the
 * lists once and then resets them to defaults. Each click or selection change re-runs
 * applyEnabling, so a to-list, number field or action button is enabled only while the choice that
 * makes it matter is set. Apply gathers every list row, checkbox and number into one
 * ships::AutoSettings and hands it to ships::applyAuto inside a single edit. Remove hands the
 * filter row to ships::removePicked instead.
 */
#include "pages/ships/CShips_Auto.h"

#include <algorithm>
#include <string>

#include "core/Bounded.h"
#include "civilizations/CivilizationOps.h"
#include "pages/ships/CShips.h"
#include "ships/ShipAuto.h"
#include "ships/ShipOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kDamageRows = 5;
constexpr int kCivilizationText = 1211;     // "%s"
constexpr int kPickCivilizationText = 1249; // "Alle %s Schiffe"
constexpr int kFirstPickText = 1237;        // "Keine Schiffe" .. "Alle Monster"
constexpr int kPickTexts = 12;
constexpr int kNonPlayerTexts = 1212; // "Antaraner" .. "Hydra"
constexpr int kNonPlayers = 7;
constexpr int kPercentDefaults = 1226; // "100" x 5
constexpr int kPointsDefaults = 1231;  // "4500", "4500", "20", "20", "120"
constexpr int kPictureDefault = 1236;  // "55"

} // namespace

CShips_Auto::CShips_Auto(ui::Page& page)
    : ui::Companion(page, kTemplate, ui::Beside::LeftTop)
{
    fillLists();
    reset();
}

// Rows are added only here, so the row indexes read back by reset, applyEnabling and applyChanges
// all follow this order.
void CShips_Auto::fillLists()
{
    const ui::Context& ctx = context();
    // The filter gets the fixed pick texts first and then one entry per civilization. With 12
    // fixed texts, the first civilization is row 12.
    for (int t = 0; t < kPickTexts; ++t)
        addRow(kFilter, ctx.text(kFirstPickText + t));
    const int n = ships::civilizations(image());
    for (int p = 0; p < n; ++p)
        addRow(kFilter, ctx.format(kPickCivilizationText, {civilizations::profile(image(), p).civilizationName}));

    auto range = [](int first, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; ++i)
            v.push_back(first + i);
        return v;
    };
    // The armour list has one extra text ahead of the six numbered armour texts, so it is built by
    // hand rather than through range.
    std::vector<int> armour{1225};
    for (const int t : range(1187, 6))
        armour.push_back(t);
    // This table has one entry per auto row, in the order of kFromLists. The owner and builder
    // entries have empty value lists because those rows are filled with civilizations instead.
    const struct {
        int noChange, all;
        std::vector<int> values;
    } rows[] = {
        {1168, 1169, range(1170, 6)},
        {1176, 1177, range(1178, 7)},
        {1185, 1186, armour},
        {1193, 1194, range(1195, 6)},
        {1201, 1202, range(1203, 6)},
        {1209, 1210, {}},
        {1209, 1210, {}},
        {1219, 1220, range(1221, 4)},
    };
    for (int r = 0; r < ships::kAutoRows; ++r) {
        const int from = kFromLists[r];
        const int to = kToLists[r];
        // Only the from-list gets the two leading entries. Each value row in the to-list therefore
        // sits two rows earlier than the same value in the from-list.
        addRow(from, ctx.text(rows[r].noChange));
        addRow(from, ctx.text(rows[r].all));
        const bool owners
            = r == static_cast<int>(ships::AutoRow::Owner) || r == static_cast<int>(ships::AutoRow::Builder);
        // For owner and builder, both lists get the player civilizations first and then the fixed
        // non-player names.
        if (owners) {
            for (int p = 0; p < n; ++p) {
                const QString name
                    = ctx.format(kCivilizationText, {civilizations::profile(image(), p).civilizationName});
                addRow(from, name);
                addRow(to, name);
            }
            for (int o = 0; o < kNonPlayers; ++o) {
                addRow(from, ctx.text(kNonPlayerTexts + o));
                addRow(to, ctx.text(kNonPlayerTexts + o));
            }
        } else {
            for (const int t : rows[r].values) {
                addRow(from, ctx.text(t));
                addRow(to, ctx.text(t));
            }
        }
    }
}

void CShips_Auto::reset()
{
    const ui::Context& ctx = context();
    // Row 0 is the first entry of every list: the first pick text for the filter and the no-change
    // text for each from-list.
    setCurrentRow(kFilter, 0);
    for (int r = 0; r < ships::kAutoRows; ++r) {
        setCurrentRow(kFromLists[r], 0);
        setCurrentRow(kToLists[r], 0);
    }
    setChecked(kPictureBox, false);
    setText(kPicture, ctx.text(kPictureDefault));
    // The damage defaults come from consecutive text ids, one per damage row, so row j reads
    // kPercentDefaults + j and kPointsDefaults + j.
    for (int j = 0; j < kDamageRows; ++j) {
        setChecked(kFirstNoChange + j, true);
        setText(kFirstPercent + j, ctx.text(kPercentDefaults + j));
        setText(kFirstPoints + j, ctx.text(kPointsDefaults + j));
    }
    // Enabling is run again here because the rows and checks set above decide it.
    applyEnabling();
}

void CShips_Auto::applyEnabling()
{
    for (int r = 0; r < ships::kAutoRows; ++r)
        setItemEnabled(kToLists[r], currentRow(kFromLists[r]) > 0);
    setItemEnabled(kPicture, checked(kPictureBox));
    for (int j = 0; j < kDamageRows; ++j) {
        setItemEnabled(kFirstPercent + j, checked(kFirstPercentButton + j));
        setItemEnabled(kFirstPoints + j, checked(kFirstPointsButton + j));
    }
    // Apply and Remove stay disabled while the filter shows its first entry.
    const bool any = currentRow(kFilter) > 0;
    setItemEnabled(kApply, any);
    setItemEnabled(kRemove, any);
}

void CShips_Auto::follow(int)
{
    // The automatic changes work on the ships their filter picks, not on the current ship.
}

void CShips_Auto::onSelect(int) { applyEnabling(); }

void CShips_Auto::onClick(int id)
{
    switch (id) {
    case kOk:
        dismiss();
        return;
    case kApply:
        applyChanges();
        return;
    case kRemove:
        removeShips();
        return;
    // Any other click, such as a checkbox or mode button, may change what is enabled.
    default:
        applyEnabling();
        return;
    }
}

void CShips_Auto::applyChanges()
{
    ships::AutoSettings s;
    // std::max turns the -1 that currentRow gives for no selection into row 0.
    s.filter = std::max(currentRow(kFilter), 0);
    for (int r = 0; r < ships::kAutoRows; ++r) {
        s.from[static_cast<std::size_t>(r)] = std::max(currentRow(kFromLists[r]), 0);
        s.to[static_cast<std::size_t>(r)] = currentRow(kToLists[r]);
    }
    // The fields take digits only; one left empty changes nothing, as an empty number field does.
    const auto number = [this](int id) { return wholeNumber(ui::toCp1252(text(id))); };
    // The picture is set only when its box is checked and the field parses as a number. Otherwise
    // s.picture keeps its default.
    if (const auto picture = number(kPicture); checked(kPictureBox) && picture)
        s.picture = static_cast<int>(*picture);
    for (int j = 0; j < kDamageRows; ++j) {
        ships::DamageSetting& d = s.damage[static_cast<std::size_t>(j)];
        const auto percent = number(kFirstPercent + j);
        const auto points = number(kFirstPoints + j);
        // When both mode buttons are checked, percent wins over points. A row with neither
        // checked, or with an unparsable value, keeps the default DamageSetting.
        if (checked(kFirstPercentButton + j) && percent)
            d = {ships::DamageMode::Percent, static_cast<int>(*percent)};
        else if (checked(kFirstPointsButton + j) && points)
            d = {ships::DamageMode::Points, static_cast<int>(*points)};
    }
    // The record -1 keys this edit to the action itself, because it changes no single ship.
    edit(EditKey::action(kApply, -1), [&](SaveImage& image) { return ships::applyAuto(image, s); });
}

void CShips_Auto::removeShips()
{
    const int filter = std::max(currentRow(kFilter), 0);
    // The questions object is handed to removePicked, so it can ask the user through windows tied
    // to this companion before removing.
    ui::WindowQuestions questions(context(), this);
    edit(EditKey::action(kRemove, -1), [&](SaveImage& image) { return ships::removePicked(image, filter, questions); });
}

} // namespace kesr
