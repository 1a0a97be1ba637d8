/*
 * Fills the dialog's combo boxes with the texts for the automatic planet rules, greys or enables
 * the dependent controls as choices change, and reads the choices back as AutoSettings. Each combo
 * row's position is what settings() hands on, so the order in which rows are added fixes the
 * values. The dialog only ends with a result code; the caller reads settings() afterwards.
 */
#include "pages/planets/CPlanets_Auto.h"

#include <initializer_list>

#include "planets/PlanetOps.h"
#include "ui/Context.h"

namespace kesr {

namespace {

using planets::AutoSettings;

constexpr int kCountTexts = 471;       // "0" .. "5", "Aus"
constexpr int kCountTargetTexts = 478; // 7 system targets
constexpr int kCountPlayerText = 485;
constexpr int kOrbitFromTexts = 486; // empty, belts, giants, planets, occupied (486..490)
constexpr int kOrbitRandomOccupied = 491;
constexpr int kOrbitRandom = 492;
constexpr int kOrbitAll = 493;
constexpr int kOrbitOff = 494;
constexpr int kOrbitTargetTexts = 495; // 7 system targets, new planets
constexpr int kOrbitPlayerSystems = 503;
constexpr int kOrbitPlayerPlanets = 504;
constexpr int kPropertyTargetTexts = 550; // 6 planet targets
constexpr int kPropertyPlayerSystems = 556;
constexpr int kPropertyPlayerPlanets = 557;
constexpr int kSoilTexts = 558; // set, clear, invert, off

// One property rule: the ids of its from and to combos, the id of its first value text, how many
// values it has, and the to combo's starting row.
struct PropertyRule {
    int from;
    int to;
    int firstText; // the values, then "Zufällig", "Alle", "Deaktiviert"
    int values;
    int initialTo;
};
constexpr PropertyRule kRules[] = {
    {CPlanets_Auto::kSizeFrom, CPlanets_Auto::kSizeTo, 505, 5, 2},
    {CPlanets_Auto::kGravityFrom, CPlanets_Auto::kGravityTo, 513, 3, 1},
    {CPlanets_Auto::kMineralFrom, CPlanets_Auto::kMineralTo, 519, 5, 2},
    {CPlanets_Auto::kSpecialFrom, CPlanets_Auto::kSpecialTo, 527, 7, 0},
    {CPlanets_Auto::kClimateFrom, CPlanets_Auto::kClimateTo, 537, 10, 8},
};

} // namespace

CPlanets_Auto::CPlanets_Auto(ui::Context& context, const SaveImage& image, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
{
    // Registers kCancelled, the same code the Cancel button finishes with.
    setCancelCode(kCancelled);
    fillCombos(image);
    // Runs after the lists are filled, because the enabling is computed from the current rows.
    updateEnabling();
}

void CPlanets_Auto::fillCombos(const SaveImage& image)
{
    const ui::Context& ctx = context();
    // The minimum list ends with the off row at position kCountOff and starts there; the maximum
    // list stops one row short, so it never offers off.
    for (int i = 0; i <= AutoSettings::kCountOff; ++i)
        addRow(kMinimum, ctx.text(kCountTexts + i), i);
    for (int i = 0; i < AutoSettings::kCountOff; ++i)
        addRow(kMaximum, ctx.text(kCountTexts + i), i);
    setCurrentRow(kMinimum, AutoSettings::kCountOff);
    setCurrentRow(kMaximum, 5);

    // Both orbit lists share the first four texts. The fifth text goes to the from list only,
    // because position 4 of the to list is the random-occupied entry added below.
    for (int i = 0; i < 5; ++i) {
        addRow(kOrbitFrom, ctx.text(kOrbitFromTexts + i), i);
        if (i < 4)
            addRow(kOrbitTo, ctx.text(kOrbitFromTexts + i), i);
    }
    addRow(kOrbitFrom, ctx.text(kOrbitRandom), 5);
    addRow(kOrbitFrom, ctx.text(kOrbitAll), 6);
    addRow(kOrbitFrom, ctx.text(kOrbitOff), AutoSettings::kOrbitOff);
    addRow(kOrbitTo, ctx.text(kOrbitRandomOccupied), 4);
    addRow(kOrbitTo, ctx.text(kOrbitRandom), 5);
    setCurrentRow(kOrbitFrom, AutoSettings::kOrbitOff);
    setCurrentRow(kOrbitTo, 3);

    // For the size rule (first text 505, five values) both lists get texts 505..509 at positions
    // 0..4. The to list then gets 510 at 5, and the from list gets 511 at 5 and 512 at 6, so from
    // starts at 6 and to at 2.
    for (const PropertyRule& rule : kRules) {
        for (int i = 0; i < rule.values; ++i) {
            addRow(rule.from, ctx.text(rule.firstText + i), i);
            addRow(rule.to, ctx.text(rule.firstText + i), i);
        }
        addRow(rule.to, ctx.text(rule.firstText + rule.values), rule.values);
        addRow(rule.from, ctx.text(rule.firstText + rule.values + 1), rule.values);
        addRow(rule.from, ctx.text(rule.firstText + rule.values + 2), rule.values + 1);
        setCurrentRow(rule.from, rule.values + 1);
        setCurrentRow(rule.to, rule.initialTo);
    }
    for (int i = 0; i <= AutoSettings::kSoilOff; ++i)
        addRow(kSoil, ctx.text(kSoilTexts + i), i);
    setCurrentRow(kSoil, AutoSettings::kSoilOff);

    // Per-player entries follow the fixed ones; the lists of two entries per
    // player take them in turns: the player's systems, then the player's planets.
    for (int i = 0; i < 7; ++i)
        addRow(kCountTarget, ctx.text(kCountTargetTexts + i), i);
    for (int i = 0; i < 8; ++i)
        addRow(kOrbitTarget, ctx.text(kOrbitTargetTexts + i), i);
    for (int i = 0; i < 6; ++i)
        addRow(kPropertyTarget, ctx.text(kPropertyTargetTexts + i), i);
    // Each entry's data is the list's row count before it is added, which is its own position.
    // With two players the orbit target list holds 8 and 9 for the first player's systems and
    // planets, and 10 and 11 for the second's.
    for (int p = 0; p < playerCount(image); ++p) {
        const std::vector<PlaceholderValue> arg{playerNames(image, p).civilization};
        addRow(kCountTarget, ctx.format(kCountPlayerText, arg), rowCount(kCountTarget));
        addRow(kOrbitTarget, ctx.format(kOrbitPlayerSystems, arg), rowCount(kOrbitTarget));
        addRow(kOrbitTarget, ctx.format(kOrbitPlayerPlanets, arg), rowCount(kOrbitTarget));
        addRow(kPropertyTarget, ctx.format(kPropertyPlayerSystems, arg), rowCount(kPropertyTarget));
        addRow(kPropertyTarget, ctx.format(kPropertyPlayerPlanets, arg), rowCount(kPropertyTarget));
    }
    for (const int id : {kCountTarget, kOrbitTarget, kPropertyTarget})
        setCurrentRow(id, 0);
}

AutoSettings CPlanets_Auto::settings() const
{
    AutoSettings s;
    s.minimum = currentRow(kMinimum);
    s.maximum = currentRow(kMaximum);
    s.reroll = checked(kReroll);
    s.keep = checked(kKeep);
    s.removeForCount = checked(kRemoveForCount);
    s.countTarget = currentRow(kCountTarget);
    s.orbitFrom = currentRow(kOrbitFrom);
    s.orbitTo = currentRow(kOrbitTo);
    s.removeForOrbit = checked(kRemoveForOrbit);
    s.orbitTarget = currentRow(kOrbitTarget);
    s.sizeFrom = currentRow(kSizeFrom);
    s.sizeTo = currentRow(kSizeTo);
    s.gravityFrom = currentRow(kGravityFrom);
    s.gravityTo = currentRow(kGravityTo);
    s.mineralFrom = currentRow(kMineralFrom);
    s.mineralTo = currentRow(kMineralTo);
    s.specialFrom = currentRow(kSpecialFrom);
    s.specialTo = currentRow(kSpecialTo);
    s.climateFrom = currentRow(kClimateFrom);
    s.climateTo = currentRow(kClimateTo);
    s.soil = currentRow(kSoil);
    // Taken from the stored tick rather than the box, because the box is shown unticked while it
    // is greyed.
    s.adjustFood = m_adjustFood;
    s.propertyTarget = currentRow(kPropertyTarget);
    return s;
}

void CPlanets_Auto::updateEnabling()
{
    // Called after each selection and after each click that does not end the dialog, so the greyed
    // controls follow the current rows.
    const planets::AutoEnabling e = planets::autoEnabling(settings());
    setItemEnabled(kMaximum, e.maximum);
    setItemEnabled(kReroll, e.reroll);
    setItemEnabled(kKeep, e.keep);
    setItemEnabled(kRemoveForCount, e.removeForCount);
    setItemEnabled(kCountTarget, e.countTarget);
    setItemEnabled(kOrbitTo, e.orbitTo);
    setItemEnabled(kRemoveForOrbit, e.removeForOrbit);
    setItemEnabled(kOrbitTarget, e.orbitTarget);
    setItemEnabled(kSizeTo, e.sizeTo);
    setItemEnabled(kGravityTo, e.gravityTo);
    setItemEnabled(kMineralTo, e.mineralTo);
    setItemEnabled(kSpecialTo, e.specialTo);
    setItemEnabled(kClimateTo, e.climateTo);
    // A greyed box does not act, so it shows no tick; the user's tick returns with the box.
    setItemEnabled(kAdjustFood, e.adjustFood);
    setChecked(kAdjustFood, e.adjustFood && m_adjustFood);
    setItemEnabled(kPropertyTarget, e.propertyTarget);
}

void CPlanets_Auto::onSelect(int) { updateEnabling(); }

void CPlanets_Auto::onClick(int id)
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
    case kAdjustFood:
        // The tick is stored before the refresh; otherwise updateEnabling would put the old stored
        // tick back into the box.
        m_adjustFood = checked(kAdjustFood);
        updateEnabling();
        break;
    default:
        updateEnabling();
        break;
    }
}

} // namespace kesr
