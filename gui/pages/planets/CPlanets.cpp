/*
 * Edits the planets of the open save image on one page: a list of systems or planets picked by a
 * filter mode, an orbit view of the selected system, a galaxy map, and combos and fields for the
 * selected planet. Selection is held as star, orbit and planet. Every selection path commits
 * pending input, sets these three, moves the current record and calls showAll. showAll runs
 * refresh, which finds the planet again from star and orbit, rebuilds the list, and redraws
 * statistics, fields, orbit view and map. Changes go through edit with an EditKey and a lambda on
 * SaveImage, while the highlight choice and name display live in the shared state().
 */
#include "pages/planets/CPlanets.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "hub/EditorState.h"
#include "core/Bounded.h"
#include "core/LanguageTable.h"
#include "core/Random.h"
#include "colonies/ColonyOps.h"
#include "map/MapScene.h"
#include "pages/planets/CPlanets_Auto.h"
#include "pages/planets/CPlanets_Copy.h"
#include "planets/PlanetAuto.h"
#include "planets/PlanetCopy.h"
#include "pages/planets/PlanetSprites.h"
#include "ui/Context.h"
#include "map/SheetLayout.h"
#include "ui/MapPainter.h"
#include "ui/Resources.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

// Ids into the context's text table; those used as a base are indexed by a mode, combo row or
// field value, so their entries must lie consecutively.
constexpr int kTitleText = 279;
constexpr int kQuestionText = 343;
constexpr int kQuestionCaption = 344;
constexpr int kSystemGroupText = 287; // " System: %s "
constexpr int kNoSystemGroupText = 293;
constexpr int kSystemsGroupText = 291;
constexpr int kPlanetsGroupText = 292;
constexpr int kFilterEntries = 355;   // 7 entries
constexpr int kPlayerEntryText = 362; // "%s, %s"
constexpr int kCountText = 363;       // "%s: %i"
constexpr int kCountNames = 364;      // 5 names
constexpr int kHighlightNone = 345;
constexpr int kHighlightColonised = 562;
constexpr int kHighlightKinds = 346; // 4 entries
constexpr int kHighlightPlayerText = 350;
constexpr int kStatisticsTexts = 351; // belts, giants, planets ": %i", then "= %i"
constexpr int kRowCountTexts = 369;   // ":%i" giants, belts, planets
constexpr int kDataErrorText = 372;
constexpr int kGravityShort = 373;
constexpr int kMineralShort = 376;
constexpr int kListSuffix = 381;
constexpr int kRowDetailText = 388;
constexpr int kOrbitNames = 389; // "%s - I" ..
constexpr int kUninhabitableText = 394;
constexpr int kColonyText = 395;
constexpr int kOutpostText = 396;
constexpr int kPopulationText = 397;
constexpr int kMineralView = 398;
constexpr int kGravitySuffix = 403;
constexpr int kSizeShort = 406;
constexpr int kClimateShort = 411;
constexpr int kPlanetLine = 421;
constexpr int kViewSuffix = 422;
constexpr int kSecondLine = 429;
constexpr int kBeltText = 430;
constexpr int kGiantText = 431;
constexpr int kKindTexts = 432;
constexpr int kSizeTexts = 436;
constexpr int kGravityTexts = 441;
constexpr int kMineralTexts = 444;
constexpr int kSpecialTexts = 449;
constexpr int kClimateTexts = 456;

// Highlight combo rows put the fixed choices first and one row per player after them; a stored
// highlight h sits at row h + kHighlightOffset. Player p is stored as p, and the fixed choices are
// stored negative, e.g. with the six fixed rows the kind choice at row 2 is stored as -4.
constexpr int kHighlightOffset = -planets::kShowNothing; // combo row of a highlight

// Cells on the planet sheet, used as copy sources and draw sources.
const QRect kViewBackground = ui::toQRect(art::kOrbitView);
const QRect kStarIcon = ui::toQRect(art::kSystemStarIcon);
const QRect kBeltIconCell = ui::toQRect(art::kSmallAsteroidIcon);
const QRect kGiantIconCell = ui::toQRect(art::kSmallGasGiantIcon);
const QRect kPlanetIconCell = ui::toQRect(art::kSmallPlanetIcon);
const QRect kLeftArrow = ui::toQRect(art::kOrbitArrowLeft);
const QRect kRightArrow = ui::toQRect(art::kOrbitArrowRight);
// Orbit view geometry: clicks above kOrbitTop hit no orbit, and each orbit takes a band of
// kOrbitHeight pixels.
constexpr int kOrbitTop = 17;
constexpr int kOrbitHeight = 27;

} // namespace

// The order of steps matters. The sprite surfaces must exist before the map background is
// rendered. The sheet must be loaded before icons are copied from it. Combos must be filled before
// their rows are set, and the list must be filled before selectStar searches m_rows for the row to
// select.
CPlanets::CPlanets(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);
    // Created only once, since the surfaces are kept in the workspace and drawMap and drawRow read
    // their sprites later.
    if (!workspace.surfaces.sprites.isCreated())
        workspace.surfaces.create();
    m_sheet.loadBitmap(planetsprites::kSheet, planetsprites::kSheetWidth, planetsprites::kSheetHeight);
    setPicture(kBeltIcon, m_sheet.image().copy(kBeltIconCell));
    setPicture(kGiantIcon, m_sheet.image().copy(kGiantIconCell));
    setPicture(kPlanetIcon, m_sheet.image().copy(kPlanetIconCell));
    ui::renderMapBackground(workspace.surfaces, image(), state().showNames);

    setChecked(kNames, state().showNames);
    fillCombos();
    // Only the selected flag of the row state reaches drawRow.
    setRowPainter(kList, [this](QPainter& painter, const QRect& rect, int row, ui::RowState rowState) {
        drawRow(painter, rect, row, rowState.selected);
    });
    // The shared highlight holds a player or this page's own choice less six.
    if (!inRange(state().highlighted, playerCount(image())))
        state().highlighted = -kHighlightOffset;
    // Any stored value outside 0..players-1 is reset to -kHighlightOffset, which puts the combo on
    // row 0.
    setCurrentRow(kHighlight, state().highlighted + kHighlightOffset);
    setCurrentRow(kFilter, 0);
    fillList();
    selectStar(planets::firstStar(image()), true);
}

// Each combo row's data is the value it stands for. The filter holds the fixed modes and then one
// entry per player at kFixedModes + p. The highlight holds rows 0..5 and then players at
// kHighlightOffset + p. The field combos map row i to text base + i.
void CPlanets::fillCombos()
{
    const ui::Context& ctx = context();
    const int players = playerCount(image());
    for (int i = 0; i < planets::kFixedModes; ++i)
        addRow(kFilter, ctx.text(kFilterEntries + i), i);
    addRow(kHighlight, ctx.text(kHighlightNone), 0);
    addRow(kHighlight, ctx.text(kHighlightColonised), 1);
    for (int i = 0; i < 4; ++i)
        addRow(kHighlight, ctx.text(kHighlightKinds + i), 2 + i);
    for (int p = 0; p < players; ++p) {
        const PlayerNames names = playerNames(image(), p);
        addRow(kFilter, ctx.format(kPlayerEntryText, {names.civilization, names.leader}), planets::kFixedModes + p);
        addRow(kHighlight, ctx.format(kHighlightPlayerText, {names.civilization, names.leader}), kHighlightOffset + p);
    }
    for (int i = 0; i < planets::kKinds; ++i)
        addRow(kKind, ctx.text(kKindTexts + i), i);
    for (int i = 0; i < planets::kSizes; ++i)
        addRow(kSize, ctx.text(kSizeTexts + i), i);
    for (int i = 0; i < planets::kGravities; ++i)
        addRow(kGravity, ctx.text(kGravityTexts + i), i);
    for (int i = 0; i < planets::kMineralLevels; ++i)
        addRow(kMinerals, ctx.text(kMineralTexts + i), i);
    for (int i = 0; i < planets::kSpecialEntries; ++i)
        addRow(kSpecial, ctx.text(kSpecialTexts + i), i);
    for (int i = 0; i < planets::kClimates; ++i)
        addRow(kClimate, ctx.text(kClimateTexts + i), i);
}

// refresh ignores its Changes argument, so this always redraws everything; the run list is static
// so the reference passed in stays valid.
void CPlanets::showAll()
{
    static const std::vector<ByteRun> kNoRuns;
    refresh({kNoRuns, -1, true});
}

bool CPlanets::planetSelected() const { return m_planet >= 0 && planets::isPlanet(image(), m_planet); }

// Rebuilds m_rows for m_mode. Each list row carries only its index into m_rows, and drawRow paints
// it from there. Mode 0 lists systems, and every other mode lists planets.
void CPlanets::fillList()
{
    const ui::Context& ctx = context();
    m_rows = planets::listRows(image(), m_mode);
    clearRows(kList);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        addRow(kList, QString(), static_cast<std::int64_t>(i));
    setText(kListGroup, ctx.text(m_mode == 0 ? kSystemsGroupText : kPlanetsGroupText));
    // Modes above 4 share the last count name; e.g. mode 9 reads name kCountNames + 4.
    const int name = kCountNames + std::min(m_mode, 4);
    setText(kRowCount, ctx.format(kCountText, {ctx.texts().text(name), static_cast<std::int64_t>(m_rows.size())}));
}

// An invalid star clears the selection to star -1 and orbit -1. A valid star selects its first
// planet and that planet's orbit, or orbit 0 with no planet when the system is empty. moveListRow
// is false when the list itself made the choice, since its row is already current.
void CPlanets::selectStar(int star, bool moveListRow)
{
    // Pending input is committed only when the star changes, and before setCurrentRecord, so
    // commitField still reads the old planet as the current record.
    if (star != m_star)
        commitPending();
    m_star = isStar(image(), star) ? star : -1;
    m_planet = planets::firstPlanetOf(image(), m_star);
    m_orbit = m_planet >= 0 ? planets::planetView(image(), m_planet).orbit : 0;
    if (m_star < 0)
        m_orbit = -1;
    if (moveListRow)
        selectListRowOfPlanet();
    setCurrentRecord(m_planet);
    showAll();
}

// Leaves m_star and m_orbit as they are; refresh, reached through showAll, finds m_planet again
// from them.
void CPlanets::selectPlanet(int planet)
{
    commitPending();
    m_planet = planets::isPlanet(image(), planet) ? planet : -1;
    setCurrentRecord(m_planet);
    showAll();
}

// Mode 0 rows are systems, so they match on the star; the other modes match on the planet. If the
// planet isn't listed in a planet mode, the system's first listed planet is taken instead. If
// nothing matches, the current row stays where it was.
void CPlanets::selectListRowOfPlanet()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const planets::Row& r = m_rows[i];
        if ((m_mode == 0 && r.star == m_star) || (m_mode != 0 && r.planet >= 0 && r.planet == m_planet)) {
            setCurrentRow(kList, static_cast<int>(i));
            return;
        }
    }
    if (m_mode != 0) {
        // The system's first planet the list holds.
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].star == m_star) {
                setCurrentRow(kList, static_cast<int>(i));
                return;
            }
    }
}

void CPlanets::refresh(const ui::Changes&)
{
    // What the user chose is an orbit of a system; a deletion renumbers the planets
    // after it (and undo brings them back), so the planet is found there anew: none
    // where the orbit is empty now.
    if (!isStar(image(), m_star))
        m_star = -1;
    m_planet = m_star >= 0 && m_orbit >= 0 ? planets::planetAt(image(), m_star, m_orbit) : -1;
    // The current and top rows are kept across the refill. The old row comes back only if it still
    // exists, e.g. row 9 is dropped when the list shrinks to 8 rows, and selectListRowOfPlanet may
    // then move it again.
    const int row = currentRow(kList);
    const int top = topRow(kList);
    fillList();
    setTopRow(kList, top);
    if (inRange(row, static_cast<int>(m_rows.size())))
        setCurrentRow(kList, row);
    selectListRowOfPlanet();

    const ui::Context& ctx = context();
    setText(kSystemGroup,
        m_star >= 0 ? ctx.format(kSystemGroupText, {starName(image(), m_star)}) : ctx.text(kNoSystemGroupText));
    showStatistics();
    showPlanet();
    drawOrbitView();
    drawMap();
}

// Galaxy-wide totals; the four texts follow kStatisticsTexts in order.
void CPlanets::showStatistics()
{
    const ui::Context& ctx = context();
    const planets::Counts c = planets::galaxyCounts(image());
    setText(kBelts, ctx.format(kStatisticsTexts, {std::int64_t{c.belts}}));
    setText(kGiants, ctx.format(kStatisticsTexts + 1, {std::int64_t{c.giants}}));
    setText(kPlanets, ctx.format(kStatisticsTexts + 2, {std::int64_t{c.planets}}));
    setText(kAll, ctx.format(kStatisticsTexts + 3, {std::int64_t{c.all}}));
}

// planetView is read even with no planet, but its values are used only when hasPlanet holds. Only
// kind 3 enables the detail fields. Row -1 clears a combo, which also covers stored values outside
// the combo's range.
void CPlanets::showPlanet()
{
    const planets::PlanetView v = planets::planetView(image(), m_planet);
    const bool hasPlanet = planetSelected();
    setCurrentRow(kKind, hasPlanet && inRange(v.kind, planets::kKinds) ? v.kind : 0);
    // Nothing grows around a black hole, and a kind needs an orbit to stand in.
    setItemEnabled(kKind, m_star >= 0 && m_orbit >= 0 && !isBlackHole(image(), m_star));
    // Detail fields are shown and enabled for kind 3 only; the other kinds leave them cleared and
    // disabled.
    const bool fields = hasPlanet && v.kind == 3;
    for (const int id : {kSize, kGravity, kMinerals, kSpecial, kClimate, kBaseFood, kLandscape, kSoilEnrichment})
        setItemEnabled(id, fields);
    setCurrentRow(kSize, fields && inRange(v.size, planets::kSizes) ? v.size : -1);
    setCurrentRow(kGravity, fields && inRange(v.gravity, planets::kGravities) ? v.gravity : -1);
    setCurrentRow(kMinerals, fields && inRange(v.minerals, planets::kMineralLevels) ? v.minerals : -1);
    setCurrentRow(kSpecial, fields ? planets::specialEntry(v.special) : -1);
    setCurrentRow(kClimate, fields && inRange(v.climate, planets::kClimates) ? v.climate : -1);
    setChecked(kSoilEnrichment, fields && v.soilEnriched);
    // Text fields for which keepsText reports true keep what they show.
    if (!keepsText(kBaseFood))
        setText(kBaseFood, fields ? QString::number(v.baseFood) : QString());
    if (!keepsText(kLandscape))
        setText(kLandscape, fields ? QString::number(v.landscape) : QString());
}

void CPlanets::drawSprite(QPainter& painter, QPoint box, const planets::PlanetView& v, bool orbitView) const
{
    planetsprites::draw(painter, m_sheet.image(), box, v, orbitView);
}

// Rows outside m_rows draw nothing. A system row shows its icon, the giant, belt and planet counts
// of that system, and its name. A planet row is drawn by planetsprites::drawPlanetRow.
void CPlanets::drawRow(QPainter& painter, const QRect& rect, int row, bool selected) const
{
    if (!inRange(row, static_cast<int>(m_rows.size())))
        return;
    const ui::Context& ctx = context();
    const planets::Row& r = m_rows[static_cast<std::size_t>(row)];
    rows::fillRow(painter, rect, selected);
    painter.setFont(rows::rowFont(painter.font()));
    const int x = rect.x();
    const int y = rect.y();
    auto textAt = [&](int tx, int ty, const QString& text, QColor colour) {
        painter.setPen(colour);
        painter.drawText(QRect(tx, ty, rect.right() - tx, 14), Qt::AlignLeft | Qt::AlignTop, text);
    };
    if (r.planet < 0) {
        // A black hole shows the map's black hole, brought to the star icon's size.
        if (isBlackHole(image(), r.star))
            painter.drawImage(QRect(QPoint(x + 2, y + 5), kStarIcon.size()), workspace().surfaces.sprites.image(),
                ui::toQRect(art::kBlackHole));
        else
            painter.drawImage(QPoint(x + 2, y + 5), m_sheet.image(), kStarIcon);
        // The three counts sit in 40-pixel steps, each with its icon and, 15 pixels to the right,
        // its number.
        const planets::Counts c = planets::systemCounts(image(), r.star);
        painter.drawImage(QPoint(x + 30, y + 17), m_sheet.image(), kGiantIconCell);
        textAt(x + 45, y + 15, ctx.format(kRowCountTexts, {std::int64_t{c.giants}}), Qt::black);
        painter.drawImage(QPoint(x + 70, y + 17), m_sheet.image(), kBeltIconCell);
        textAt(x + 85, y + 15, ctx.format(kRowCountTexts + 1, {std::int64_t{c.belts}}), Qt::black);
        painter.drawImage(QPoint(x + 110, y + 17), m_sheet.image(), kPlanetIconCell);
        textAt(x + 125, y + 15, ctx.format(kRowCountTexts + 2, {std::int64_t{c.planets}}), Qt::black);
        // Only a player highlight (h >= 0) colours the name, and then only for systems where that
        // player holds a colony; the fixed choices leave it black.
        const int highlighted = state().highlighted;
        QColor nameColour = Qt::black;
        if (highlighted >= 0 && planets::playerHoldsColonyAt(image(), r.star, highlighted))
            nameColour = planetsprites::listColour(flagColour(image(), highlighted));
        textAt(x + 30, y + 1, ui::fromCp1252(starName(image(), r.star)), nameColour);
        return;
    }
    static constexpr planetsprites::PlanetRowTexts kRowTexts{
        kOrbitNames, kDataErrorText, kRowDetailText, kGravityShort, kMineralShort, kListSuffix, kUninhabitableText};
    planetsprites::drawPlanetRow(
        painter, m_sheet.image(), rect, planets::planetView(image(), r.planet), ctx, kRowTexts, Qt::black);
}

// The background is copied from the sheet on every call, so nothing drawn before is left behind.
// Each orbit k gets a band starting at kOrbitHeight * k. Empty orbits stay blank. An uncolonised
// kind 3 planet gets two lines of details, kind 1 gets the belt text and other kinds the giant
// text. A colony or outpost gets its owner's line.
void CPlanets::drawOrbitView()
{
    const ui::Context& ctx = context();
    QImage view = m_sheet.image().copy(kViewBackground).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&view);
    const QFont font = ui::Surface::nameFont();
    painter.setFont(font);
    auto line = [&](int x, int y, const QString& text, QColor colour) {
        painter.setPen(colour);
        painter.drawText(QRect(x, y, view.width() - x, 12), Qt::AlignLeft | Qt::AlignTop, text);
    };
    // With no star selected the loop never runs, and only the background is shown.
    for (int k = 0; k < planets::kOrbits && m_star >= 0; ++k) {
        const int planet = planets::planetAt(image(), m_star, k);
        if (planet < 0)
            continue;
        const planets::PlanetView v = planets::planetView(image(), planet);
        const int top = kOrbitHeight * k;
        drawSprite(painter, QPoint(21, top + 20), v, true);
        const std::string viewSuffix = ctx.texts().text(kViewSuffix + planets::specialEntry(v.special));
        if (v.colony < 0) {
            if (v.kind == 3) {
                // Each lookup is bounded to its text block, so an out-of-range value gives an
                // empty string rather than a neighbouring text.
                const std::string size = inRange(v.size, 5) ? ctx.texts().text(kSizeShort + v.size) : std::string();
                const std::string climate
                    = inRange(v.climate, 10) ? ctx.texts().text(kClimateShort + v.climate) : std::string();
                const std::string gravity
                    = inRange(v.gravity, 3) ? ctx.texts().text(kGravitySuffix + v.gravity) : std::string();
                const std::string minerals
                    = inRange(v.minerals, 5) ? ctx.texts().text(kMineralView + v.minerals) : std::string();
                line(43, top + 19, ctx.format(kPlanetLine, {size, climate, gravity}), Qt::white);
                line(43, top + 29, ctx.format(kSecondLine, {minerals, viewSuffix}), Qt::white);
            } else {
                line(43, top + 26, ctx.text(v.kind == 1 ? kBeltText : kGiantText), Qt::white);
            }
            continue;
        }
        // A negative owner colour falls back to white.
        const QColor colour = v.ownerColour >= 0 ? planetsprites::mapColour(v.ownerColour) : QColor(Qt::white);
        if (v.outpost) {
            line(43, top + 26, ctx.format(kOutpostText, {v.ownerName}), colour);
        } else {
            line(43, top + 19, ctx.format(kColonyText, {v.ownerName}), colour);
            line(43, top + 29,
                ctx.format(
                    kPopulationText, {std::int64_t{v.population}, std::int64_t{v.maximumPopulation}, viewSuffix}),
                colour);
        }
    }
    // The arrows mark the selected orbit even when it is empty. E.g. orbit 2 puts them at y = 27 *
    // 2 + 20 = 74, level with that orbit's sprite.
    if (inRange(m_orbit, planets::kOrbits) && m_star >= 0) {
        painter.drawImage(QPoint(10, kOrbitHeight * m_orbit + 20), m_sheet.image(), kLeftArrow);
        painter.drawImage(QPoint(136, kOrbitHeight * m_orbit + 20), m_sheet.image(), kRightArrow);
    }
    // The painter is ended before the image is handed on, so all drawing is done on it.
    painter.end();
    setPicture(kOrbitView, view);
}

// The working surface is rebuilt from the map base each time. The highlight scene is painted on
// it, and then a marker for the selected star if markerPosition yields a point.
void CPlanets::drawMap()
{
    ui::MapSurfaces& surfaces = workspace().surfaces;
    surfaces.working = ui::mapBase(surfaces, image(), state().showNames);
    ui::paintScene(surfaces.working, planets::highlightScene(image(), state().highlighted), surfaces.sprites);
    // Stars come first among the map's rows, so a star's row is its index.
    if (const std::optional<galaxy::map::Point> at = galaxy::map::markerPosition(image(), m_star))
        ui::paintScene(surfaces.working, galaxy::map::marker(*at), surfaces.sprites);
    setPicture(kMap, surfaces.working.image());
}

// The hit row counts as a star index only when isStar accepts it; other hits are ignored.
void CPlanets::clickMap(QPoint pixel)
{
    const std::optional<galaxy::map::Hold> hold = galaxy::map::hitTest(image(), {pixel.x(), pixel.y()});
    if (hold && isStar(image(), hold->row))
        selectStar(hold->row, true);
}

// Selects the orbit even when it holds no planet, leaving m_planet at -1, so the kind combo can
// create one there. E.g. y = 71 gives (71 - 17) / 27 = 2.
void CPlanets::clickOrbitView(QPoint pixel)
{
    if (m_star < 0 || pixel.y() < kOrbitTop)
        return;
    const int orbit = (pixel.y() - kOrbitTop) / kOrbitHeight;
    if (!inRange(orbit, planets::kOrbits))
        return;
    commitPending();
    m_orbit = orbit;
    m_planet = planets::planetAt(image(), m_star, orbit);
    selectListRowOfPlanet();
    setCurrentRecord(m_planet);
    showAll();
}

// Feeds a click at the top of the orbit's band, which divides back to the same orbit. E.g. orbit 3
// gives y = 17 + 81 = 98, and (98 - 17) / 27 = 3.
void CPlanets::selectOrbit(int star, int orbit)
{
    if (!isStar(image(), star) || !inRange(orbit, planets::kOrbits))
        return;
    selectStar(star, true);
    clickOrbitView({0, kOrbitTop + kOrbitHeight * orbit});
}

// A system opens its star. A planet, or a colony through its planet, opens that planet's system
// and orbit. For planets and colonies the result reports whether the selection ended on that
// planet, and the list is scrolled to the current row either way.
bool CPlanets::openAt(RecordId record)
{
    int planet = -1;
    switch (record.subject) {
    case Subject::System:
        if (!isStar(image(), record.index))
            return false;
        selectStar(record.index, true);
        scrollToRow(kList, currentRow(kList));
        return true;
    case Subject::Planet:
        planet = record.index;
        break;
    case Subject::Colony:
        planet = colonies::planetOf(image(), record.index);
        break;
    default:
        return false;
    }
    if (!planets::isPlanet(image(), planet))
        return false;
    const planets::PlanetView v = planets::planetView(image(), planet);
    selectOrbit(v.star, v.orbit);
    scrollToRow(kList, currentRow(kList));
    return m_planet == planet;
}

bool CPlanets::onInput(const ui::InputEvent& input)
{
    using Kind = ui::InputEvent::Kind;
    // The map reacts on button down and the orbit view on button up; all other input goes to the
    // base page.
    if (input.control == kMap && input.kind == Kind::ButtonDown && input.button == Qt::LeftButton) {
        clickMap(input.pos);
        return true;
    }
    if (input.control == kOrbitView && input.kind == Kind::ButtonUp && input.button == Qt::LeftButton) {
        clickOrbitView(input.pos);
        return true;
    }
    return ui::Page::onInput(input);
}

void CPlanets::onSelect(int id)
{
    const int row = currentRow(id);
    switch (id) {
    case kFilter:
        // A mode change rebuilds the list and treats its first row as if it were picked. An empty
        // list keeps the earlier selection.
        if (!inRange(row, planets::modeCount(image())))
            return;
        m_mode = row;
        fillList();
        if (!m_rows.empty()) {
            setCurrentRow(kList, 0);
            onSelect(kList);
        }
        return;
    case kList: {
        if (!inRange(row, static_cast<int>(m_rows.size())))
            return;
        // Copied rather than referenced, because selectStar reaches fillList through showAll and
        // refresh, and fillList replaces m_rows.
        const planets::Row r = m_rows[static_cast<std::size_t>(row)];
        if (r.planet < 0) {
            selectStar(r.star, false);
            return;
        }
        commitPending();
        m_star = r.star;
        m_planet = r.planet;
        m_orbit = planets::planetView(image(), r.planet).orbit;
        setCurrentRecord(m_planet);
        showAll();
        return;
    }
    case kHighlight:
        // Rows past the fixed choices are players, so the bound is kHighlightOffset + players.
        // List rows are redrawn too, since system names take the highlighted player's colour.
        if (!inRange(row, kHighlightOffset + playerCount(image())))
            return;
        state().highlighted = row - kHighlightOffset;
        drawMap();
        redrawRows(kList);
        return;
    case kKind: {
        // A kind needs a system and an orbit. An empty orbit creates a planet there, and a planet
        // that already exists changes its kind. questions lets changeKind ask the user. If nothing
        // changed, showPlanet puts the combo back on the stored kind.
        if (!inRange(row, planets::kKinds) || m_star < 0 || m_orbit < 0)
            return;
        ui::WindowQuestions questions(context(), this);
        bool changed = false;
        if (!planetSelected()) {
            const int made = edit(EditKey::action(kKind, m_star),
                [&](SaveImage& im) { return planets::createPlanet(im, m_star, m_orbit, row); });
            if (made >= 0)
                m_planet = made;
            changed = made >= 0;
        } else {
            changed = edit(EditKey::action(kKind, m_planet),
                [&](SaveImage& im) { return planets::changeKind(im, m_planet, row, questions); });
        }
        if (!changed)
            showPlanet();
        setCurrentRecord(m_planet);
        showAll();
        return;
    }
    default:
        break;
    }
    // The remaining combos edit one field of the selected planet and need both a planet and a
    // chosen row.
    if (!planetSelected() || row < 0)
        return;
    const EditKey key = EditKey::field(id, m_planet);
    switch (id) {
    case kSize:
        edit(key, [&](SaveImage& im) { return planets::setSize(im, m_planet, row); });
        break;
    case kGravity:
        edit(key, [&](SaveImage& im) { return planets::setGravity(im, m_planet, row); });
        break;
    case kMinerals:
        edit(key, [&](SaveImage& im) { return planets::setMinerals(im, m_planet, row); });
        break;
    case kSpecial:
        edit(key, [&](SaveImage& im) { return planets::setSpecialEntry(im, m_planet, row); });
        break;
    case kClimate:
        edit(key, [&](SaveImage& im) { return planets::setClimate(im, m_planet, row); });
        break;
    default:
        break;
    }
}

// kApplied runs the automatic changes for m_star with the program's random source, and kWiped
// deletes every planet after the user is asked. Any other result returns at once, without a
// redraw.
void CPlanets::runAutomation()
{
    commitPending();
    CPlanets_Auto dialog(context(), image(), this);
    const int code = dialog.exec();
    if (code == CPlanets_Auto::kApplied) {
        const planets::AutoSettings settings = dialog.settings();
        edit(EditKey::action(kAuto, m_star),
            [&](SaveImage& im) { return planets::runAutomaticChanges(im, settings, m_star, programRandom()); });
        // The orbit stays chosen; the planet there may be new or gone.
        m_planet = m_star >= 0 && m_orbit >= 0 ? planets::planetAt(image(), m_star, m_orbit) : -1;
    } else if (code == CPlanets_Auto::kWiped) {
        ui::WindowQuestions questions(context(), this);
        if (edit(EditKey::action(kAuto), [&](SaveImage& im) { return planets::deleteAllPlanets(im, questions); }))
            m_planet = -1;
    } else {
        return;
    }
    setCurrentRecord(m_planet);
    showAll();
}

// Copies the selected planet to the dialog's targets once confirmCopy agrees. Afterwards the
// planet is found again from the kept star and orbit, since the copy may have changed what lies
// there.
void CPlanets::runCopy()
{
    commitPending();
    CPlanets_Copy dialog(context(), image(), m_planet, this);
    if (dialog.exec() != CPlanets_Copy::kCopied)
        return;
    const std::vector<int> targets = dialog.targets();
    const planets::CopyOptions options = dialog.options();
    const int source = m_planet;
    ui::WindowQuestions questions(context(), this);
    if (!planets::confirmCopy(image(), source, targets, options, context().texts(), questions))
        return;
    edit(EditKey::action(kCopy, source),
        [&](SaveImage& im) { return planets::copyPlanet(im, source, targets, options); });
    m_planet = m_star >= 0 && m_orbit >= 0 ? planets::planetAt(image(), m_star, m_orbit) : -1;
    setCurrentRecord(m_planet);
    showAll();
}

void CPlanets::onClick(int id)
{
    if (id == kAuto) {
        runAutomation();
        return;
    }
    if (id == kCopy) {
        runCopy();
        return;
    }
    // Name display lives in the shared state, so only the map needs redrawing.
    if (id == kNames) {
        state().showNames = checked(kNames);
        drawMap();
        return;
    }
    if (id == kSoilEnrichment && planetSelected())
        edit(EditKey::field(id, m_planet), [&](SaveImage& im) { return planets::toggleSoilEnrichment(im, m_planet); });
}

// Only base food and landscape are typed fields. They are committed to currentRecord, which the
// selection paths change only after commitPending, so a value reaches the planet it was typed for.
void CPlanets::commitField(int id)
{
    const int planet = currentRecord();
    if ((id != kBaseFood && id != kLandscape) || !planets::isPlanet(image(), planet))
        return;
    const planets::Number which = id == kBaseFood ? planets::Number::BaseFood : planets::Number::Landscape;
    ui::commitTyped(*this, id, EditKey::field(id, planet),
        [&](SaveImage& image, const std::string& typed) { return planets::commitNumber(image, planet, which, typed); });
}

} // namespace kesr
