/*
 * Drives the ships page, which has a filtered ship list, a fleet list with tick boxes, a galaxy
 * map with ship icons, and companion windows for the current ship. m_listed holds the ships the
 * filter shows, m_current the current ship, m_marks a mark for each ship, and m_fleet the ships
 * those marks select. makeCurrent ties them together: it takes the snapshot that Reset restores,
 * rebuilds the fleet and redraws the map. Changes go through edit, and refresh rebuilds the list
 * after undo, redo or removals. A drag on the map moves the fleet through dropFleet when the
 * button is released.
 */
#include "pages/ships/CShips.h"

#include <algorithm>
#include <string>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

#include "core/TextIds.h"
#include "civilizations/CivilizationOps.h"
#include "pages/ships/CShips_Auto.h"
#include "pages/ships/CShips_Damage.h"
#include "pages/ships/CShips_Misc.h"
#include "pages/ships/CShips_WeaponEditor.h"
#include "pages/ships/CShips_Navigation.h"
#include "pages/ships/CShips_Design.h"
#include "pages/ships/CShips_Weapons.h"
#include "ui/Context.h"
#include "map/SheetLayout.h"
#include "ui/MapPainter.h"
#include "ui/Resources.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

namespace map = galaxy::map;

// Texts of the page.
constexpr int kTitleText = 620;
constexpr int kCurrentText = 630; // " Raumschiff: %s "
constexpr int kQuestionText = 743;
constexpr int kQuestionCaption = 744;
constexpr int kAllShipsText = 745;
constexpr int kCivilizationEntryText = 746; // "%s, %s"
constexpr int kFilterNamesText = 747;       // "Antaraner", "Wächter", "Monster", then the six hull sizes
// Filter rows are: all ships at 0, civilizations at 1..n, then these nine from n + 1 on. m_filter
// is that row index.
constexpr int kFilterNames = 9;
constexpr int kNameText = 756;
constexpr int kCountText = 757;      // "Raumschiffe: %i"
constexpr int kClassCountText = 758; // ": %i" for the three classes
constexpr int kTotalText = 761;      // "= %i"
constexpr int kNoHighlightText = 762;
constexpr int kOccupiedText = 763;
constexpr int kFleetsText = 764;     // "%s Flotten"
constexpr int kSystemsText = 765;    // "%s, %s"
constexpr int kFleetCountText = 766; // "Flottenschiffe: %i"

// Bitmap 168: list pictures, map icons and status icons.
constexpr int kShipSheet = art::kShipSheet.id;
// Civilization and non-player sprites come from different cells of the sheet. Any other kind gives
// an empty rectangle, which spriteImage replaces with a grey block.
QRect listPictureCell(const ships::Sprite& sprite)
{
    if (sprite.kind == ships::Sprite::Kind::Civilization)
        return ui::toQRect(art::shipSpriteCell(sprite.index));
    if (sprite.kind == ships::Sprite::Kind::NonPlayer)
        return ui::toQRect(art::ownerSpriteCell(sprite.index));
    return {};
}
QRect mapIconCell(int colour) { return ui::toQRect(art::shipMapIconCell(colour)); }
QRect statusIconCell(int icon) { return ui::toQRect(art::shipStatusIconCell(icon)); }

// Pixel offsets within a row: names start at 33 and status icons at 130 in the ship list or 120 in
// the fleet list. The fleet tick box is at 136, and onRowClick treats presses from x 135 on as
// clicks on the box.
constexpr int kNameLeft = 33;
constexpr int kListStatusX = 130;
constexpr int kFleetStatusX = 120;
constexpr int kFleetBoxX = 136;
constexpr int kFleetBoxReach = 135;

const QColor kNameColour(0, 0, 255);
const QColor kNeutralColour(160, 160, 160);
constexpr map::Colour kDestinationColour{0, 255, 0};

} // namespace

CShips::CShips(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
    , m_sheet(ui::bitmap(kShipSheet))
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setCoverable(kMap);
    setSecondaryList(kFleet);
    setSaveTitle(kTitleText);

    setRowPainter(kShipList, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        const int ship
            = index >= 0 && index < static_cast<int>(m_listed.size()) ? m_listed[static_cast<std::size_t>(index)] : -1;
        drawShipRow(painter, row, ship, rowState.selected, kListStatusX);
    });
    setRowPainter(kFleet,
        [this](QPainter& painter, const QRect& row, int index, ui::RowState) { drawFleetRow(painter, row, index); });

    fillFilter();
    fillView();
    setChecked(kShowShips, true);
    setChecked(kShowNames, state().showNames);
    // A shared highlight the ships page has no entry for shows no highlight.
    const int n = ships::civilizations(image());
    m_view = ships::viewEntry(state().highlighted, n);
    // viewEntry maps the shared highlight to a view row. Writing viewOf's highlight back replaces
    // one that has no row.
    state().highlighted = ships::viewOf(m_view, n).highlighted;
    setCurrentRow(kView, m_view);

    // The three legend icons are the first civilization sprite and two non-player sprites.
    QImage icons[3] = {spriteImage({ships::Sprite::Kind::Civilization, 0}),
        spriteImage({ships::Sprite::Kind::NonPlayer, 8}), spriteImage({ships::Sprite::Kind::NonPlayer, 9})};
    setPicture(kCivilizationIcon, icons[0]);
    setPicture(kAntaranerIcon, icons[1]);
    setPicture(kOtherIcon, icons[2]);

    // The background is rendered before refill, whose makeCurrent ends in redrawMap, matching the
    // order in renderMap.
    ui::renderMapBackground(workspace.surfaces, image(), state().showNames);
    setCurrentRow(kFilter, 0);
    // refill(-1) keeps no ship, so the first listed ship becomes current.
    refill(-1);
    showStatistics();
}

void CShips::fillFilter()
{
    const ui::Context& ctx = context();
    clearRows(kFilter);
    addRow(kFilter, ctx.text(kAllShipsText));
    const int n = ships::civilizations(image());
    for (int p = 0; p < n; ++p) {
        const civilizations::Profile profile = civilizations::profile(image(), p);
        addRow(kFilter, ctx.format(kCivilizationEntryText, {profile.leaderName, profile.civilizationName}));
    }
    for (int i = 0; i < kFilterNames; ++i)
        addRow(kFilter, ctx.text(kFilterNamesText + i));
}

void CShips::fillView()
{
    const ui::Context& ctx = context();
    clearRows(kView);
    addRow(kView, ctx.text(kNoHighlightText));
    addRow(kView, ctx.text(kOccupiedText));
    const int n = ships::civilizations(image());
    for (int p = 0; p < n; ++p) {
        const civilizations::Profile profile = civilizations::profile(image(), p);
        // View rows are: 0 no highlight, 1 occupied systems, then one row per civilization's
        // systems, then one per civilization's fleets. With 4 civilizations, the systems rows are
        // 2..5 and the fleet rows 6..9.
        addRow(kView, ctx.format(kSystemsText, {profile.civilizationName, profile.leaderName}));
    }
    for (int p = 0; p < n; ++p)
        addRow(kView, ctx.format(kFleetsText, {civilizations::profile(image(), p).civilizationName}));
}

void CShips::showListed()
{
    clearRows(kShipList);
    for (const int ship : m_listed)
        addRow(kShipList, QString(), ship);
    showCount();
}

void CShips::showCount()
{
    setText(kCount, context().format(kCountText, {static_cast<std::int64_t>(m_listed.size())}));
}

int CShips::rowOfShip(int ship) const
{
    const auto it = std::find(m_listed.begin(), m_listed.end(), ship);
    // Gives the ship's row in m_listed, or -1 when it is not listed, as for ship -1.
    return it != m_listed.end() ? static_cast<int>(it - m_listed.begin()) : -1;
}

void CShips::selectShipRow(int ship)
{
    if (const int row = rowOfShip(ship); row >= 0)
        setCurrentRow(kShipList, row);
}

// Rebuilds m_listed from the filter. If keep is still listed it becomes current with Origin::Keep,
// so the fleet marks stay. Otherwise the first row becomes current with fresh marks, or nothing
// does when the list is empty.
void CShips::refill(int keep)
{
    m_listed = ships::listShips(image(), m_filter);
    showListed();
    const int kept = rowOfShip(keep);
    const int row = kept >= 0 ? kept : (m_listed.empty() ? -1 : 0);
    setCurrentRow(kShipList, row);
    makeCurrent(row >= 0 ? m_listed[static_cast<std::size_t>(row)] : -1, kept >= 0 ? Origin::Keep : Origin::List);
}

bool CShips::openAt(RecordId record)
{
    if (record.subject != Subject::Ship || !ships::isListed(image(), record.index))
        return false;
    const int ship = record.index;
    // filterListing switches to a filter that can show the ship, and refill then keeps the ship
    // current.
    m_filter = ships::filterListing(image(), ship, m_filter);
    setCurrentRow(kFilter, m_filter);
    refill(ship);
    const int row = rowOfShip(ship);
    if (row < 0)
        return false;
    setCurrentRow(kShipList, row);
    scrollToRow(kShipList, row);
    // refill made the ship current with Keep, so makeCurrent runs again with List to work out its
    // fleet marks.
    makeCurrent(ship, Origin::List);
    return true;
}

void CShips::makeCurrent(int ship, Origin origin)
{
    const int previous = m_current;
    setCurrentRecord(ship);
    m_current = ship;
    // The snapshot is what resetShip writes back and what updateReset compares against.
    m_snapshot = ships::takeSnapshot(image(), ship);
    switch (origin) {
    case Origin::List:
        m_marks = ships::markFleet(image(), ship);
        break;
    case Origin::Map: {
        // Picked on the map: a ship at another place or in another state brings its own fleet.
        const ships::Row before = ships::row(image(), previous);
        const std::optional<ships::MapIcon> a = ships::mapIcon(image(), previous);
        const std::optional<ships::MapIcon> b = ships::mapIcon(image(), ship);
        // same holds only when both ships have map icons with equal centres and the same status.
        const bool same = a && b && before.status == ships::row(image(), ship).status && a->centreX - b->centreX == 0
            && a->centreY == b->centreY;
        // Marks are kept only when the ship stands with the previous one and already has a mark of
        // 0 or more. The clamp makes ship -1 read index 0.
        if (!same || m_marks[static_cast<std::size_t>(std::clamp(ship, 0, ships::kShips - 1))] < 0)
            m_marks = ships::markFleet(image(), ship);
        selectShipRow(ship);
        break;
    }
    // Fleet and Keep leave the marks untouched, so picking inside the fleet list does not rebuild
    // it.
    case Origin::Fleet:
    case Origin::Keep:
        break;
    }
    fillFleet();
    showCurrent();
    updateReset();
    redrawMap();
}

void CShips::fillFleet()
{
    // m_fleet is derived from the marks. The current ship is selected in the fleet list when it is
    // there.
    m_fleet = ships::fleetShips(m_marks);
    clearRows(kFleet);
    for (const int ship : m_fleet)
        addRow(kFleet, QString(), ship);
    const auto it = std::find(m_fleet.begin(), m_fleet.end(), m_current);
    setCurrentRow(kFleet, it != m_fleet.end() ? static_cast<int>(it - m_fleet.begin()) : -1);
    setText(kFleetCount, context().format(kFleetCountText, {static_cast<std::int64_t>(m_fleet.size())}));
    const bool any = !m_fleet.empty();
    setItemEnabled(kSelectAll, any);
    setItemEnabled(kSelectNone, any);
}

void CShips::showStatistics()
{
    const ships::Counts c = ships::countShips(image());
    const ui::Context& ctx = context();
    setText(kCivilizationCount, ctx.format(kClassCountText, {std::int64_t{c.civilization}}));
    setText(kAntaranerCount, ctx.format(kClassCountText + 1, {std::int64_t{c.antaraner}}));
    setText(kOtherCount, ctx.format(kClassCountText + 2, {std::int64_t{c.other}}));
    setText(kTotalCount, ctx.format(kTotalText, {std::int64_t{c.total()}}));
}

void CShips::showCurrent()
{
    const bool has = ships::isListed(image(), m_current);
    // With no current ship, the group title shows an empty name.
    setText(kCurrentGroup, context().format(kCurrentText, {has ? ships::row(image(), m_current).name : std::string()}));
    for (const int id : {kProperties, kWeapons, kNavigation, kDamage, kMisc, kRemove})
        setItemEnabled(id, has);
    setItemEnabled(kNewShip, true);
}

void CShips::updateReset()
{
    // Reset is enabled only while the current ship differs from the snapshot taken in makeCurrent.
    setItemEnabled(kReset, ships::isListed(image(), m_current) && ships::differsFromSnapshot(image(), m_snapshot));
}

void CShips::renderMap()
{
    ui::renderMapBackground(workspace().surfaces, image(), state().showNames);
    redrawMap();
}

void CShips::redrawMap()
{
    ui::MapSurfaces& surfaces = workspace().surfaces;
    const ships::View view = ships::viewOf(m_view, ships::civilizations(image()));
    ui::MapOverlay overlay;
    overlay.names = state().showNames;
    overlay.highlighted = view.highlighted;
    overlay.decides = map::Decides::FirstColony;
    ui::redrawWorkingMap(surfaces, image(), overlay);

    map::Scene scene;
    // A fleets view starts the scene with that civilization's fleet highlight. The current ship's
    // destination line and bracket marker are added after it.
    if (view.fleetsOf >= 0)
        scene = ships::fleetHighlight(image(), view.fleetsOf);
    if (const auto line = ships::destinationLine(image(), m_current))
        scene.push_back(map::Line{{(*line)[0], (*line)[1]}, {(*line)[2], (*line)[3]}, kDestinationColour});
    if (const auto icon = ships::mapIcon(image(), m_current)) {
        const map::Scene brackets = map::marker({icon->centreX, icon->centreY});
        scene.insert(scene.end(), brackets.begin(), brackets.end());
    }
    ui::paintScene(surfaces.working, scene, surfaces.sprites);

    // m_icons keeps the icons as drawn, and pickShip hit-tests presses against them.
    m_icons = ships::mapIcons(image(), m_listed, m_current, m_showAll);
    QImage picture = surfaces.working.image().convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        for (const ships::MapIcon& icon : m_icons) {
            // The dragged ship is left out here and drawn at the mouse below.
            if (m_drag && m_drag->begun && icon.ship == m_drag->ship)
                continue;
            if (icon.colour >= 0)
                painter.drawImage(QPoint(icon.x, icon.y), m_sheet, mapIconCell(icon.colour));
            else
                painter.fillRect(QRect(icon.x, icon.y, 5, 5), kNeutralColour);
        }
        if (m_drag && m_drag->begun) {
            // The held ship follows the mouse, with its line to the destination.
            const std::optional<ships::MapIcon> held = ships::mapIcon(image(), m_drag->ship);
            if (held) {
                const QPoint at = m_drag->last;
                if (const auto line = ships::destinationLine(image(), m_drag->ship)) {
                    painter.setPen(QColor(0, 255, 0));
                    painter.drawLine(at, QPoint((*line)[2], (*line)[3]));
                }
                const QRect cell = held->colour >= 0 ? mapIconCell(held->colour) : QRect(0, 0, 5, 5);
                // The held icon is centred on the mouse: a 5 by 5 cell at (100, 80) has its corner
                // at (98, 78).
                const QPoint corner(at.x() - cell.width() / 2, at.y() - cell.height() / 2);
                if (held->colour >= 0)
                    painter.drawImage(corner, m_sheet, cell);
                else
                    painter.fillRect(QRect(corner, cell.size()), kNeutralColour);
            }
        }
    }
    setPicture(kMap, picture);
    redrawRows(kShipList);
    redrawRows(kFleet);
}

QImage CShips::spriteImage(const ships::Sprite& sprite) const
{
    const QRect cell = listPictureCell(sprite);
    // A 20 by 19 grey image is used for sprites that have no sheet cell.
    if (cell.isEmpty()) {
        QImage neutral(20, 19, QImage::Format_RGB32);
        neutral.fill(kNeutralColour);
        return neutral;
    }
    return m_sheet.copy(cell);
}

void CShips::drawShipRow(QPainter& painter, const QRect& row, int ship, bool selected, int statusX) const
{
    rows::fillRow(painter, row, selected);
    if (!ships::isListed(image(), ship))
        return;
    const ships::Row r = ships::row(image(), ship);
    const QImage picture = spriteImage(r.sprite);
    painter.drawImage(QPoint(row.x() + 2, row.y() + (row.height() - picture.height()) / 2), picture);
    painter.setFont(rows::rowFont(item(kShipList)));
    painter.setPen(kNameColour);
    // The name is clipped two pixels before the status icon, so in the ship list it is 130 - 33 -
    // 2 = 95 pixels wide.
    painter.drawText(QRect(row.x() + kNameLeft, row.y(), statusX - kNameLeft - 2, row.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, context().format(kNameText, {r.name}));
    const int icon = ships::statusIcon(r.status);
    if (icon >= 0)
        painter.drawImage(QPoint(row.x() + statusX, row.y() + 2), m_sheet, statusIconCell(icon));
}

void CShips::drawFleetRow(QPainter& painter, const QRect& row, int index) const
{
    const int ship
        = index >= 0 && index < static_cast<int>(m_fleet.size()) ? m_fleet[static_cast<std::size_t>(index)] : -1;
    // In the fleet list, the current ship is drawn as selected whatever the list's own selection
    // is.
    drawShipRow(painter, row, ship, ship == m_current && ship >= 0, kFleetStatusX);
    if (ship < 0)
        return;
    // Mark 1 draws a ticked box. Any other value, including -1, draws an empty one.
    const map::Cell box = m_marks[static_cast<std::size_t>(ship)] == 1 ? art::kTickedBox : art::kEmptyBox;
    painter.drawImage(QPoint(row.x() + kFleetBoxX, row.y() + (row.height() - box.height) / 2),
        workspace().surfaces.sprites.image(), ui::toQRect(box));
}

void CShips::onSelect(int id)
{
    switch (id) {
    case kFilter:
        // A cleared combo (-1) falls back to row 0.
        m_filter = std::max(0, currentRow(kFilter));
        refill(-1);
        break;
    case kView: {
        m_view = std::max(0, currentRow(kView));
        // Only a player or the common values reach the shared setting.
        state().highlighted = ships::viewOf(m_view, ships::civilizations(image())).highlighted;
        redrawMap();
        break;
    }
    case kShipList: {
        const int row = currentRow(kShipList);
        if (row >= 0 && row < static_cast<int>(m_listed.size()))
            makeCurrent(m_listed[static_cast<std::size_t>(row)], Origin::List);
        break;
    }
    case kFleet: {
        const int row = currentRow(kFleet);
        // The flag set by onRowClick swallows the next fleet selection. The fleet is refilled
        // instead of changing the current ship.
        if (m_ignoreFleetSelect) {
            m_ignoreFleetSelect = false;
            fillFleet();
            break;
        }
        if (row >= 0 && row < static_cast<int>(m_fleet.size())) {
            const int ship = m_fleet[static_cast<std::size_t>(row)];
            // A fleet ship outside the filter gets row -1 in the ship list.
            setCurrentRow(kShipList, rowOfShip(ship));
            makeCurrent(ship, Origin::Fleet);
        }
        break;
    }
    default:
        break;
    }
}

void CShips::onRowClick(int id, int row, QPoint inRow)
{
    // Only presses on the tick-box part of a fleet row toggle a mark.
    if (id != kFleet || row < 0 || row >= static_cast<int>(m_fleet.size()) || inRow.x() < kFleetBoxReach)
        return;
    ships::toggleMark(m_marks, m_fleet[static_cast<std::size_t>(row)]);
    // The click ticks the box; the current ship stays.
    m_ignoreFleetSelect = row != currentRow(kFleet);
    redrawRows(kFleet);
}

void CShips::onDoubleClick(int id)
{
    // A double-click opens the design companion only when a current ship is listed.
    if ((id == kShipList || id == kFleet) && !m_listed.empty() && ships::isListed(image(), m_current)) {
        CShips_Design& properties = companion<CShips_Design>();
        properties.open();
    }
}

void CShips::onClick(int id)
{
    switch (id) {
    case kShowNames:
        state().showNames = checked(kShowNames);
        renderMap();
        break;
    case kShowShips:
        m_showAll = checked(kShowShips);
        redrawMap();
        break;
    case kSelectAll:
    case kSelectNone: {
        ships::markAll(m_marks, id == kSelectAll);
        const int first = ships::firstOfFleet(m_marks);
        selectShipRow(first);
        // The first marked ship becomes current with Origin::Fleet, so the marks just set are
        // kept.
        makeCurrent(first, Origin::Fleet);
        break;
    }
    case kProperties:
    case kWeapons:
    case kDamage:
    case kAutomate:
    case kNavigation:
    case kMisc:
        toggleCompanion(id);
        break;
    case kReset:
        resetShip();
        break;
    case kNewShip:
        newShip();
        break;
    case kRemove:
        removeShip();
        break;
    default:
        break;
    }
}

void CShips::toggleCompanion(int id)
{
    // The automatic changes work on a filter of their own, not on the current ship.
    if (id == kAutomate) {
        companion<CShips_Auto>().toggle();
        return;
    }
    // The remaining companions work on the current ship and need one.
    if (!ships::isListed(image(), m_current))
        return;
    switch (id) {
    case kProperties:
        companion<CShips_Design>().toggle();
        break;
    case kWeapons:
        companion<CShips_Weapons>().toggle();
        break;
    case kNavigation:
        companion<CShips_Navigation>().toggle();
        break;
    case kDamage:
        companion<CShips_Damage>().toggle();
        break;
    case kMisc:
        companion<CShips_Misc>().toggle();
        break;
    default:
        break;
    }
}

void CShips::newShip()
{
    const int current = m_current;
    const int made
        = edit(EditKey::action(kNewShip, current), [&](SaveImage& image) { return ships::newShip(image, current); });
    // A negative result means no ship was made and nothing changes on the page.
    if (made < 0)
        return;
    // The new ship joins the end of the list whatever the filter; the current ship stays.
    m_listed.push_back(made);
    addRow(kShipList, QString(), made);
    showCount();
    // The marks are rebuilt for the ship that was current before the addition.
    m_marks = ships::markFleet(image(), current);
    fillFleet();
    showStatistics();
    redrawMap();
}

void CShips::removeShip()
{
    const int ship = m_current;
    if (!ships::isListed(image(), ship))
        return;
    // A field still being typed for this ship goes with it.
    dropCompanionFields();
    edit(EditKey::action(kRemove, ship), [&](SaveImage& image) { ships::removeShip(image, ship); });
    int row = 0;
    if (const int at = rowOfShip(ship); at >= 0) {
        // The row above the removed one becomes current, or row 0 for the first row. Removing row
        // 3 selects row 2, and removing row 0 selects the new row 0.
        row = std::max(0, at - 1);
        m_listed.erase(m_listed.begin() + at);
    }
    showListed();
    if (m_listed.empty()) {
        makeCurrent(-1, Origin::List);
    } else {
        // The clamp keeps the row inside the shortened list.
        row = std::min(row, static_cast<int>(m_listed.size()) - 1);
        setCurrentRow(kShipList, row);
        makeCurrent(m_listed[static_cast<std::size_t>(row)], Origin::List);
    }
    showStatistics();
}

void CShips::resetShip()
{
    if (!ships::isListed(image(), m_current))
        return;
    // Reset throws away what is being typed as well.
    dropCompanionFields();
    const ships::Snapshot snapshot = m_snapshot;
    // Writes the snapshot taken when the ship became current back into the image as one edit keyed
    // to Reset.
    edit(EditKey::action(kReset, m_current), [&](SaveImage& image) { ships::resetShip(image, snapshot); });
    updateReset();
}

void CShips::dropCompanionFields()
{
    if (auto* p = findCompanion<CShips_Design>())
        p->dropPending();
    if (auto* w = findCompanion<CShips_Weapons>())
        w->dropPending();
    if (auto* m = findCompanion<CShips_WeaponEditor>())
        m->dropPending();
    if (auto* d = findCompanion<CShips_Damage>())
        d->dropPending();
    if (auto* n = findCompanion<CShips_Navigation>())
        n->dropPending();
    if (auto* m = findCompanion<CShips_Misc>())
        m->dropPending();
}

// Ships no longer in use leave the fleet and lose their marks.
void CShips::forgetRemovedShips()
{
    // Unlisted ships leave the fleet, and each unlisted ship's mark becomes -1. makeCurrent treats
    // a -1 mark as not in a fleet.
    std::erase_if(m_fleet, [&](int s) { return !ships::isListed(image(), s); });
    for (int s = 0; s < ships::kShips; ++s)
        if (!ships::isListed(image(), s))
            m_marks[static_cast<std::size_t>(s)] = -1;
}

void CShips::refresh(const ui::Changes& changes)
{
    if (changes.restored) {
        // Undo and redo may bring back or take away ships: the list is built anew.
        const int keep = m_current;
        m_listed = ships::listShips(image(), m_filter);
        showListed();
        if (const int row = rowOfShip(keep); row >= 0) {
            setCurrentRow(kShipList, row);
        } else {
            setCurrentRow(kShipList, m_listed.empty() ? -1 : 0);
            m_current = m_listed.empty() ? -1 : m_listed.front();
            setCurrentRecord(m_current);
            m_snapshot = ships::takeSnapshot(image(), m_current);
        }
        forgetRemovedShips();
        fillFleet();
    } else if (std::any_of(m_listed.begin(), m_listed.end(), [&](int s) { return !ships::isListed(image(), s); })) {
        // A tool removed ships: the list is filled anew and its first ship becomes current.
        forgetRemovedShips();
        refill(-1);
        fillFleet();
    }
    // Whatever changed, the current label, counts, Reset state, both lists and the map are
    // refreshed.
    showCurrent();
    showStatistics();
    updateReset();
    redrawRows(kShipList);
    redrawRows(kFleet);
    redrawMap();
}

void CShips::beforeKeep()
{
    // tidy runs as one edit keyed to OK with no ship.
    edit(EditKey::action(kOk, -1), [](SaveImage& image) { return ships::tidy(image); });
}

bool CShips::onInput(const ui::InputEvent& input)
{
    using Kind = ui::InputEvent::Kind;
    // Once a drag is under way, moves and releases are taken even outside the map, so a release
    // elsewhere still ends the drag.
    if (input.control == kMap || (m_drag && (input.kind == Kind::MouseMove || input.kind == Kind::ButtonUp)))
        return mapInput(input);
    return false;
}

bool CShips::mapInput(const ui::InputEvent& input)
{
    using Kind = ui::InputEvent::Kind;
    switch (input.kind) {
    case Kind::ButtonDown: {
        // A second press during a drag, or any button other than left, is not taken.
        if (m_drag || input.button != Qt::LeftButton)
            return false;
        int ship = ships::pickShip(m_icons, input.pos.x(), input.pos.y());
        // A press on empty map is taken but does nothing.
        if (ship < 0)
            return true;
        // A press on the fleet's first ship drags the current ship with it.
        if (!m_fleet.empty() && ship == m_fleet.front() && ships::isListed(image(), m_current))
            ship = m_current;
        if (ship != m_current)
            makeCurrent(ship, Origin::Map);
        // The drag stays pending until dragBegins accepts the distance from the press point.
        m_drag = Drag{ship, input.pos, input.pos, false};
        return true;
    }
    case Kind::MouseMove:
        if (!m_drag)
            return false;
        if (!m_drag->begun && !ships::dragBegins(m_drag->press.x(), m_drag->press.y(), input.pos.x(), input.pos.y()))
            return true;
        m_drag->begun = true;
        m_drag->last = input.pos;
        redrawMap();
        return true;
    case Kind::ButtonUp: {
        if (!m_drag)
            return false;
        const Drag drag = *m_drag;
        m_drag.reset();
        // A release without movement just ends the pending drag, since the press already made the
        // ship current.
        if (!drag.begun)
            return true;
        const bool moved = edit(EditKey::action(kMap, drag.ship), [&](SaveImage& image) {
            // dropFleet gets the marks, the dragged ship and the release point, and returns
            // whether it changed the image.
            return ships::dropFleet(image, m_marks, drag.ship, input.pos.x(), input.pos.y());
        });
        selectShipRow(drag.ship);
        fillFleet();
        // Without a move, the map is redrawn so the held icon goes back to its place.
        if (!moved)
            redrawMap();
        return true;
    }
    default:
        return false;
    }
}

} // namespace kesr
