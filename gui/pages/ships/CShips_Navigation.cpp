/*
 * Shows where the current ship is and how it travels, and lets the user change it. The system list
 * is filled once, in the constructor. load() redraws title, map limits, system, status list and
 * numbers on creation, reload, follow and each refresh. ships::navigationEnabling decides
 * separately whether the system and status lists or the number fields and navigator box can be
 * used, and each handler checks it again before editing.
 */
#include "pages/ships/CShips_Navigation.h"

#include <string>
#include <utility>
#include <vector>

#include "pages/ships/CShips.h"
#include "ships/ShipNavigation.h"
#include "ships/ShipOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kTitleText = 659; // "Navigation: %s"
constexpr int kWidthText = 662; // " / %i"
constexpr int kHeightText = 663;

} // namespace

CShips_Navigation::CShips_Navigation(ui::Page& page)
    : ui::Companion(page, kTemplate, ui::Beside::RightBottom)
{
    fillSystems();
    load();
}

void CShips_Navigation::fillSystems()
{
    // The model gives the systems in name order; the list keeps it.
    clearRows(kSystem);
    // Row data is the system's number, which load matches with findRow and onSelect passes to
    // chooseSystem.
    for (const ships::SystemEntry& entry : ships::systemList(image()))
        addRow(kSystem, ui::fromCp1252(entry.name), entry.system);
}

void CShips_Navigation::reload() { load(); }

void CShips_Navigation::follow(int) { load(); }

void CShips_Navigation::refresh(const ui::Changes&)
{
    // A status change stores new proposals and a system change may move the ship:
    // every field shows the record again but the one being typed in.
    load();
}

void CShips_Navigation::load()
{
    const ui::Context& ctx = context();
    const int s = record();
    const bool has = ships::isListed(image(), s);
    setTitle(ctx.format(kTitleText, {has ? ships::row(image(), s).name : std::string()}));

    // The map limits are shown even when no ship is listed.
    const ships::MapLimits limits = ships::mapLimits(image());
    setText(kWidth, ctx.format(kWidthText, {std::int64_t{limits.width}}));
    setText(kHeight, ctx.format(kHeightText, {std::int64_t{limits.height}}));

    // -1 clears the selection when no ship is listed.
    setCurrentRow(kSystem, has ? findRow(kSystem, ships::shownSystem(image(), s)) : -1);
    const ships::StatusList status = ships::statusList(image(), s);
    // Refilled only when the entries change: a choice in the list is still being handled here.
    if (status.texts != m_statusTexts) {
        m_statusTexts = status.texts;
        clearRows(kStatus);
        for (const int text : status.texts)
            addRow(kStatus, ctx.text(text));
    }
    // The model's row is selected whether or not the list was rebuilt.
    setCurrentRow(kStatus, status.row);

    const ships::NavigationValues values = ships::navigationValues(image(), s);
    // Pairs each number field with its value, so one loop writes all four while sparing the one
    // being typed in.
    const std::pair<int, int> numbers[]
        = {{kX, values.x}, {kY, values.y}, {kSpeed, values.speed}, {kFlightTime, values.flightTime}};
    for (const auto& [id, value] : numbers)
        if (!keepsText(id))
            setText(id, has ? QString::number(value) : QString());
    setChecked(kNavigator, has && values.navigator);

    const ships::NavigationEnabling enabling = ships::navigationEnabling(image(), s);
    setItemEnabled(kSystem, enabling.systemAndStatus);
    setItemEnabled(kStatus, enabling.systemAndStatus);
    for (const int id : {kX, kY, kSpeed, kFlightTime, kNavigator})
        setItemEnabled(id, enabling.fields);
}

void CShips_Navigation::onClick(int id)
{
    const int s = record();
    switch (id) {
    case kOk:
        dismiss();
        break;
    case kNavigator:
        // The navigator box toggles only while the model enables the number fields.
        if (!ships::navigationEnabling(image(), s).fields)
            return;
        edit(EditKey::action(id, s), [&](SaveImage& image) { return ships::toggleNavigator(image, s); });
        break;
    default:
        break;
    }
}

void CShips_Navigation::onSelect(int id)
{
    const int row = currentRow(id);
    const int s = record();
    // No selection or disabled lists leave the record unchanged.
    if (row < 0 || !ships::navigationEnabling(image(), s).systemAndStatus)
        return;
    if (id == kSystem) {
        const int system = static_cast<int>(rowData(kSystem, row));
        edit(EditKey::action(id, s), [&](SaveImage& image) { return ships::chooseSystem(image, s, system); });
    } else if (id == kStatus) {
        // The status is passed as its row in the list the model gave.
        edit(EditKey::action(id, s), [&](SaveImage& image) { return ships::chooseStatus(image, s, row); });
    }
}

void CShips_Navigation::commitField(int id)
{
    const int s = record();
    // Set by the switch, and every other id returns before it is used.
    ships::NavigationNumber which;
    switch (id) {
    case kX:
        which = ships::NavigationNumber::X;
        break;
    case kY:
        which = ships::NavigationNumber::Y;
        break;
    case kSpeed:
        which = ships::NavigationNumber::Speed;
        break;
    case kFlightTime:
        which = ships::NavigationNumber::FlightTime;
        break;
    default:
        return;
    }
    // Typed numbers are not stored while the model disables the fields.
    if (!ships::navigationEnabling(image(), s).fields)
        return;
    ui::commitTyped(*this, id, EditKey::field(id, s),
        [&](SaveImage& image, const std::string& typed) { return ships::commitNavigation(image, s, which, typed); });
}

} // namespace kesr
