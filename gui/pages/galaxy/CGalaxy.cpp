/*
 * Runs the galaxy page, where the systems, black holes and nebulae of the open save are listed,
 * edited and dragged on a map. A selection from the list, the map or the arrows goes through
 * select(): it sets m_row, updates the map and has showElement() fill the value controls, while
 * setMode() enables the controls that fit the kind of element. Every change to the save goes
 * through edit() with an EditKey and a lambda over the SaveImage; operations that move or retype
 * stars also receive the lane list m_lanes. After a change, refresh() resyncs the rows, the values
 * and the map. m_lanes is carried in pageState() and is applied through beforeKeep() with
 * LanesQuestions answering the lanes question.
 */
#include "pages/galaxy/CGalaxy.h"

#include <algorithm>
#include <string>

#include <QPainter>
#include <QRect>

#include "records/ImageOps.h"
#include "core/LanguageTable.h"
#include "core/Random.h"
#include "core/TextIds.h"
#include "civilizations/CivilizationOps.h"
#include "pages/galaxy/CGalaxy_Add.h"
#include "pages/galaxy/CGalaxy_Auto.h"
#include "pages/galaxy/CGalaxy_LanesQuestion.h"
#include "pages/galaxy/CGalaxy_Hero.h"
#include "pages/galaxy/CGalaxy_SplinterColony.h"
#include "pages/galaxy/CGalaxy_Lanes.h"
#include "galaxy/GalaxyAuto.h"
#include "galaxy/Pickers.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace map = galaxy::map;

namespace {

constexpr int kTitleText = 82;
constexpr int kQuestionText = 232;
constexpr int kQuestionCaption = 233;
constexpr int kStarSizeTexts = 155; // 3 entries
constexpr int kStarTypeTexts = 158; // 7 entries, the last the black hole
constexpr int kBlackHoleText = 164;
constexpr int kSpecialTexts = 169; // 10 entries
constexpr int kNoWormholeText = 179;
constexpr int kNoHighlightText = 180;
constexpr int kNebulaRowText = 181;
constexpr int kNebulaKindText = 182;
constexpr int kNebulaFormTexts = 183; // 12 entries
constexpr int kPlayerFlagsText = 234;
constexpr int kSizeFormatText = 235;
constexpr int kStarTypeLabel = 241;
constexpr int kNebulaFormLabel = 242;
constexpr int kPlayerEntryText = 243;
constexpr int kOccupiedText = 249;

constexpr int kRowHeight = 21;
const QColor kFocusColour(0, 0, 255);
const QColor kKindColour(0, 0, 255);

QPoint toQPoint(map::Point p) { return {p.x, p.y}; }

// Entries of the special combo that need a picker before they are set; setSpecial sets every other
// entry directly.
constexpr int kSplinterEntry = 6;
constexpr int kHeroEntry = 7;

// The lanes question of the kept changes is the lanes dialog; every other
// question is a message box.
class LanesQuestions final : public Questions {
public:
    LanesQuestions(ui::Window& page, Questions& others)
        : m_page(page)
        , m_others(others)
    {
    }

    // Yes means recompute the lanes, No means release them all, and any other dialog result, such
    // as closing it, counts as Cancel.
    Answer ask(const Question& question) override
    {
        if (question.textId != galaxy::kLanesQuestionText)
            return m_others.ask(question);
        CGalaxy_LanesQuestion dialog(m_page.context(), &m_page);
        switch (dialog.exec()) {
        case CGalaxy_LanesQuestion::kRecompute:
            return Answer::Yes;
        case CGalaxy_LanesQuestion::kReleaseAll:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }

private:
    ui::Window& m_page;
    Questions& m_others;
};

} // namespace

// Order matters: fillLists must add the highlight rows before the highlight row is set, and the
// map must be rendered before select() draws the marker on it.
CGalaxy::CGalaxy(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);
    // The shared map surfaces are created only once; a later page reuses them.
    if (!workspace.surfaces.sprites.isCreated())
        workspace.surfaces.create();

    // The table is kept compacted while the hub has the save open; a save that
    // was not would show holes in the list.
    edit(EditKey::action(kSystems), [](SaveImage& image) { compactStars(image, false); });

    setChecked(kAdjustPartner, true);
    setChecked(kNames, state().showNames);
    setChecked(kShowLanes, m_showLanes);
    fillLists();
    setRowPainter(kSystems, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        drawSystem(painter, row, index, rowState.selected, rowState.focus);
    });
    setRowPainter(kPlayerFlags, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        drawPlayer(painter, row, index, rowState.selected);
    });

    // A value below zero or past the last player is reset to none. The row is then the value's
    // distance from kHighlightNone, the first row that fillLists adds.
    if (state().highlighted < 0 || state().highlighted >= playerCount(image()))
        state().highlighted = galaxy::map::kHighlightNone;
    setCurrentRow(kHighlight, state().highlighted - galaxy::map::kHighlightNone);

    showArrow(kPrevious, false);
    showArrow(kNext, false);
    showSize();
    showStatistics();
    renderMap();
    // With an empty galaxy nothing is selected (-1).
    select(galaxy::rowCount(image()) > 0 ? 0 : -1);
    // Up and to the left of the hub, so that the page's map and the hub's stay side by side.
    ui::placeWindow(parent, this, kPlaceX, kPlaceY);
}

// The map is redrawn with no selection (-1) and without lanes, so this page's marker and lane
// overlay do not stay on the shared working surface.
CGalaxy::~CGalaxy()
{
    // The hub and the other pages find the map as the image now stands.
    ui::renderMapBackground(workspace().surfaces, image(), state().showNames);
    ui::redrawWorkingMap(workspace().surfaces, image(), {state().showNames, state().highlighted, -1, false});
}

// Each player gets one highlight row and one player-flags row; the flags row has no text because
// drawPlayer paints it.
void CGalaxy::fillLists()
{
    const ui::Context& ctx = context();
    addRow(kHighlight, ctx.text(kNoHighlightText), galaxy::map::kHighlightNone);
    addRow(kHighlight, ctx.text(kOccupiedText), galaxy::map::kHighlightColonised);
    const int players = playerCount(image());
    for (int p = 0; p < players; ++p) {
        const civilizations::Profile profile = civilizations::profile(image(), p);
        addRow(kHighlight, ctx.format(kPlayerEntryText, {profile.civilizationName, profile.leaderName}), p);
        addRow(kPlayerFlags, QString(), p);
    }
    for (int i = 0; i < 3; ++i)
        addRow(kSize, ctx.text(kStarSizeTexts + i), i);
    for (int i = 0; i < galaxy::kSpecialEntries; ++i)
        addRow(kSpecial, ctx.text(kSpecialTexts + i), i);
    syncRows();
}

// The first row, with data -1, means no wormhole, so star i sits on row i + 1; showElement relies
// on this when it selects partner + 1.
void CGalaxy::fillWormholes()
{
    clearRows(kWormhole);
    addRow(kWormhole, context().text(kNoWormholeText), -1);
    const int stars = starCount(image());
    for (int i = 0; i < stars; ++i)
        addRow(kWormhole, ui::fromCp1252(galaxy::starView(image(), i).name), i);
}

// Makes the list as long as the image has rows. A longer list is emptied in full and rebuilt. For
// example, with 10 rows and 8 elements, clearRows empties the list and rows 0 to 7 come back with
// their own index as data. The wormhole list is rebuilt each time because star names or counts may
// have changed.
void CGalaxy::syncRows()
{
    const int rows = galaxy::rowCount(image());
    while (rowCount(kSystems) > rows)
        clearRows(kSystems);
    while (rowCount(kSystems) < rows)
        addRow(kSystems, QString(), rowCount(kSystems));
    fillWormholes();
}

// The type list is refilled only when switching between nebula and non-nebula, or when leaving
// None. System to BlackHole therefore keeps the seven star-type rows and the current choice.
void CGalaxy::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    const ui::Context& ctx = context();
    const bool nebula = mode == Mode::Nebula;
    const bool system = mode == Mode::System;
    for (int id : {kWormhole, kAdjustPartner, kSize, kSpecial, kPlayerFlags, kLanesButton})
        setItemEnabled(id, system);
    setItemEnabled(kName, !nebula && mode != Mode::None);
    for (int id : {kX, kY, kType, kRemove})
        setItemEnabled(id, mode != Mode::None);
    if (nebula != (m_mode == Mode::Nebula) || m_mode == Mode::None) {
        clearRows(kType);
        if (nebula) {
            for (int i = 0; i < 12; ++i)
                addRow(kType, ctx.text(kNebulaFormTexts + i), i);
        } else {
            for (int i = 0; i < 7; ++i)
                addRow(kType, ctx.text(kStarTypeTexts + i), i);
        }
        setText(kTypeLabel, ctx.text(nebula ? kNebulaFormLabel : kStarTypeLabel));
    }
    m_mode = mode;
}

// setCurrentRecord gets the raw row, but m_row becomes -1 for a row with no element. Lanes depend
// on the selection, so with lanes shown the whole working map is redrawn; otherwise only the
// marker squares change.
void CGalaxy::select(int row)
{
    setCurrentRecord(row);
    m_row = galaxy::elementOfRow(image(), row).kind == galaxy::Element::Kind::None ? -1 : row;
    setCurrentRow(kSystems, m_row);
    if (m_showLanes)
        redrawMap();
    else
        moveMarker();
    showElement();
}

// Only system records that land on a star row are opened; nebula rows and other subjects return
// false.
bool CGalaxy::openAt(RecordId record)
{
    // The rows list the systems in table order, the nebulae after them.
    if (record.subject != Subject::System
        || galaxy::elementOfRow(image(), record.index).kind != galaxy::Element::Kind::Star)
        return false;
    select(record.index);
    scrollToRow(kSystems, record.index);
    return true;
}

// The show lambda leaves alone any field that keepsText reports as kept, so a value being typed is
// not overwritten. Out-of-range sizes, types and forms clear their combo (-1) instead of picking a
// wrong entry.
void CGalaxy::showElement()
{
    const galaxy::Element element = galaxy::elementOfRow(image(), m_row);
    auto show = [&](int id, int value) {
        if (!keepsText(id))
            setText(id, QString::number(value));
    };
    if (element.isNebula()) {
        setMode(Mode::Nebula);
        const galaxy::NebulaView n = galaxy::nebulaView(image(), element.index);
        show(kX, n.x);
        show(kY, n.y);
        setCurrentRow(kType, n.form < 12 ? n.form : -1);
        setText(kName, QString());
        setItemEnabled(kSpecialButton, false);
        return;
    }
    if (!element.isStar()) {
        setMode(Mode::None);
        for (int id : {kName, kX, kY})
            setText(id, QString());
        setItemEnabled(kSpecialButton, false);
        return;
    }
    const galaxy::StarView s = galaxy::starView(image(), element.index);
    setMode(s.blackHole() ? Mode::BlackHole : Mode::System);
    if (!keepsText(kName))
        setText(kName, ui::fromCp1252(s.name));
    setCurrentRow(kSize, s.size < 3 ? s.size : -1);
    setCurrentRow(kType, s.type < 7 ? s.type : -1);
    setCurrentRow(kSpecial, galaxy::specialEntry(s.special));
    setItemEnabled(kSpecialButton, !s.blackHole() && galaxy::specialHasPicker(s.special));
    show(kX, s.x);
    show(kY, s.y);
    setCurrentRow(kWormhole, s.partner + 1);
    redrawRows(kPlayerFlags);
}

void CGalaxy::showStatistics()
{
    const galaxy::Statistics s = galaxy::statistics(image());
    setText(kSystemCount, QString::number(s.systems));
    setText(kBlackHoleCount, QString::number(s.blackHoles));
    setText(kNebulaCount, QString::number(s.nebulae));
    setText(kAllCount, QString::number(s.all));
}

// The pixel width and height are truncated to whole numbers for the size text.
void CGalaxy::showSize()
{
    const galaxy::GalaxySize size = galaxy::galaxySize(image());
    if (!keepsText(kFactor))
        setText(kFactor, QString::number(size.factor));
    setText(kSizeText,
        context().format(kSizeFormatText,
            {std::int64_t{map::truncate(size.width)}, std::int64_t{map::truncate(size.height)},
                context().texts().text(size.sizeNameText)}));
}

ui::MapOverlay CGalaxy::overlay() const { return {state().showNames, state().highlighted, m_row, m_showLanes}; }

void CGalaxy::renderMap()
{
    ui::renderMapBackground(workspace().surfaces, image(), state().showNames);
    redrawMap();
}

// Besides redrawing, this saves the pixels under the marker in m_underMarker and records where the
// marker sits; moveMarker relies on both.
void CGalaxy::redrawMap()
{
    ui::MapSurfaces& surfaces = workspace().surfaces;
    ui::redrawWorkingMap(surfaces, image(), overlay(), &m_underMarker);
    m_markerAt = map::markerPosition(image(), m_row);
    setPicture(kMap, surfaces.working.image());
}

// The pixels under the new square must be copied before the marker is painted. Otherwise the next
// restore would bring back a marker instead of the map.
void CGalaxy::moveMarker()
{
    // Only the two marker squares change: the old one gets its pixels back.
    ui::MapSurfaces& surfaces = workspace().surfaces;
    if (m_markerAt && m_underMarker.isCreated()) {
        const QRect old = ui::markerSquare(*m_markerAt);
        surfaces.working.blit(old.topLeft(), m_underMarker, QRect(0, 0, old.width(), old.height()));
        updatePicture(kMap, surfaces.working, old);
    }
    m_markerAt = map::markerPosition(image(), m_row);
    if (!m_markerAt)
        return;
    const QRect square = ui::markerSquare(*m_markerAt);
    m_underMarker.createFrom(surfaces.working, square);
    ui::paintScene(surfaces.working, map::marker(*m_markerAt), surfaces.sprites);
    updatePicture(kMap, surfaces.working, square);
}

void CGalaxy::showArrow(int id, bool pressed)
{
    const map::Cell cell = id == kPrevious ? (pressed ? art::kPreviousArrowPressed : art::kPreviousArrow)
                                           : (pressed ? art::kNextArrowPressed : art::kNextArrow);
    setPicture(id, workspace().surfaces.sprites.image().copy(ui::toQRect(cell)));
}

// syncRows comes first so that the list has the new length before setCurrentRow. A row whose
// element is gone falls back to the first row, or to -1 when the galaxy is empty.
void CGalaxy::refresh(const ui::Changes&)
{
    syncRows();
    if (galaxy::elementOfRow(image(), m_row).kind == galaxy::Element::Kind::None)
        m_row = galaxy::rowCount(image()) > 0 ? 0 : -1;
    setCurrentRow(kSystems, m_row);
    showElement();
    showStatistics();
    showSize();
    renderMap();
    redrawRows(kSystems);
}

void CGalaxy::onSelect(int id)
{
    const int row = currentRow(id);
    // Read before any reselection, so the edits below apply to the element selected when the combo
    // changed.
    const galaxy::Element element = galaxy::elementOfRow(image(), m_row);
    switch (id) {
    case kSystems:
        select(row);
        return;
    case kHighlight:
        if (row >= 0) {
            // The row data is the player index or a highlight value. The systems list is redrawn
            // too, because listNameColour colours names by state().highlighted.
            state().highlighted = static_cast<int>(rowData(kHighlight, row));
            redrawMap();
            redrawRows(kSystems);
        }
        return;
    default:
        break;
    }
    if (row < 0 || element.kind == galaxy::Element::Kind::None)
        return;
    // The key carries the row, so edits of different elements stay separate.
    const EditKey key = EditKey::action(id, m_row);
    switch (id) {
    case kType:
        if (element.isNebula()) {
            edit(key, [&](SaveImage& image) { return galaxy::setNebulaForm(image, element.index, row); });
        } else {
            ui::WindowQuestions questions(context(), this);
            // setStarType may ask questions about lanes and returns false if the user declines.
            const bool changed = edit(key,
                [&](SaveImage& image) { return galaxy::setStarType(image, element.index, row, m_lanes, questions); });
            if (!changed)
                showElement(); // declined: the combo shows the old type again
        }
        break;
    case kSize:
        if (element.isStar())
            edit(key, [&](SaveImage& image) { return galaxy::setStarSize(image, element.index, row); });
        break;
    case kSpecial:
        if (element.isStar())
            setSpecial(kSpecial, element.index, row);
        break;
    case kWormhole:
        if (element.isStar()) {
            // Row data -1 means no wormhole. adjust decides whether the partner star is changed as
            // well.
            const int partner = static_cast<int>(rowData(kWormhole, row));
            const bool adjust = checked(kAdjustPartner);
            if (!edit(
                    key, [&](SaveImage& image) { return galaxy::setWormhole(image, element.index, partner, adjust); }))
                showElement(); // the system itself: the old choice comes back
        }
        break;
    default:
        break;
    }
}

void CGalaxy::onClick(int id)
{
    switch (id) {
    // Names belong to the background (renderMapBackground takes showNames), so the full render is
    // needed; the lanes overlay below needs only the working map.
    case kNames:
        state().showNames = checked(kNames);
        renderMap();
        break;
    case kShowLanes:
        m_showLanes = checked(kShowLanes);
        redrawMap();
        break;
    case kAdd:
        addElement();
        break;
    case kRemove:
        removeSelected();
        break;
    case kChangeSize:
        applySize();
        break;
    case kAuto:
        runAutomation();
        break;
    case kLanesButton:
        openLanes();
        break;
    case kSpecialButton:
        if (const galaxy::Element element = galaxy::elementOfRow(image(), m_row); element.isStar())
            setSpecial(kSpecialButton, element.index, currentRow(kSpecial));
        break;
    default:
        break;
    }
}

// commitPending comes first so that a value still being typed is saved before the modal dialog and
// the new edit. An accepted add returns the new row, which is then selected.
void CGalaxy::addElement()
{
    commitPending();
    CGalaxy_Add dialog(context(), this);
    const int code = dialog.exec();
    galaxy::NewElement kind;
    switch (code) {
    case CGalaxy_Add::kAddSystem:
        kind = galaxy::NewElement::System;
        break;
    case CGalaxy_Add::kAddBlackHole:
        kind = galaxy::NewElement::BlackHole;
        break;
    case CGalaxy_Add::kAddNebula:
        kind = galaxy::NewElement::Nebula;
        break;
    default:
        return;
    }
    const std::string name = ui::toCp1252(context().text(galaxy::kNewSystemText));
    ui::WindowQuestions questions(context(), this);
    const std::optional<int> row = edit(EditKey::action(kAdd),
        [&](SaveImage& image) { return galaxy::addElement(image, kind, name, m_lanes, questions); });
    if (row)
        select(*row);
}

void CGalaxy::removeSelected()
{
    if (m_row < 0)
        return;
    commitPending();
    ui::WindowQuestions questions(context(), this);
    // The lambda reads this local copy of the row rather than m_row.
    const int row = m_row;
    const std::optional<int> next = edit(EditKey::action(kRemove, row),
        [&](SaveImage& image) { return galaxy::removeRow(image, row, m_lanes, questions); });
    if (next)
        select(*next);
}

void CGalaxy::applySize()
{
    commitPending();
    const galaxy::GalaxySize size = galaxy::galaxySize(image());
    // A typed factor outside kMinFactor to kMaxFactor is bounded, and unreadable text falls back
    // to the current factor.
    const BoundedResult factor = readBounded(kFactor, size.factor, galaxy::kMinFactor, galaxy::kMaxFactor);
    const bool relative = checked(kRelative);
    edit(EditKey::action(kChangeSize), [&](SaveImage& image) {
        return galaxy::setGalaxySize(image, static_cast<int>(factor.value), relative, m_lanes);
    });
}

void CGalaxy::setSpecial(int control, int star, int entry)
{
    const EditKey key = EditKey::action(control, m_row);
    if (entry != kSplinterEntry && entry != kHeroEntry) {
        edit(key, [&](SaveImage& image) { return galaxy::setSpecialEntry(image, star, entry); });
        return;
    }
    // The picker is modal, so pending typed values are committed before it opens. picked stays
    // false if the picker is cancelled or the edit makes no change.
    commitPending();
    bool picked = false;
    if (entry == kSplinterEntry) {
        CGalaxy_SplinterColony picker(context(), image(), star, this);
        if (picker.exec() == CGalaxy_SplinterColony::kAccepted) {
            const int orbit = picker.chosen();
            picked = edit(key, [&](SaveImage& image) { return galaxy::setSplinterColony(image, star, orbit); });
        }
    } else {
        CGalaxy_Hero picker(context(), image(), this);
        if (picker.exec() == CGalaxy_Hero::kAccepted) {
            const int leader = picker.chosen();
            picked = edit(key, [&](SaveImage& image) { return galaxy::setHero(image, star, leader); });
        }
    }
    if (!picked)
        showElement(); // cancelled: the combo shows the special the system holds
}

void CGalaxy::runAutomation()
{
    commitPending();
    CGalaxy_Auto dialog(context(), this);
    switch (dialog.exec()) {
    case CGalaxy_Auto::kApplied: {
        const galaxy::AutoRules rules = dialog.rules();
        edit(EditKey::action(kAuto),
            [&](SaveImage& image) { galaxy::applyAutomation(image, rules, programRandom(), m_lanes); });
        break;
    }
    case CGalaxy_Auto::kWiped: {
        ui::WindowQuestions questions(context(), this);
        // Lanes are cleared only when the wipe is confirmed; then nothing is selected.
        const bool wiped = edit(EditKey::action(kAuto), [&](SaveImage& image) {
            if (!galaxy::wipeGalaxy(image, questions))
                return false;
            m_lanes.clear();
            return true;
        });
        if (wiped)
            select(-1);
        break;
    }
    default:
        break;
    }
}

void CGalaxy::openLanes()
{
    // Lanes exist only for stars that are not black holes.
    const galaxy::Element element = galaxy::elementOfRow(image(), m_row);
    if (!element.isStar() || galaxy::starView(image(), element.index).blackHole())
        return;
    int code = 0;
    {
        CGalaxy_Lanes lanes(*this, element.index);
        code = runChild(lanes);
    }
    if (code == CGalaxy_Lanes::kRecomputeAllCode) {
        edit(EditKey::action(kLanesButton), [&](SaveImage& image) {
            galaxy::recomputeAllLanes(image);
            m_lanes.clear();
        });
    }
    // Always redrawn, because the lanes dialog may have changed lanes even without the recompute
    // code.
    redrawMap();
}

void CGalaxy::commitField(int id)
{
    const galaxy::Element element = galaxy::elementOfRow(image(), m_row);
    const std::string typed = ui::toCp1252(text(id));
    switch (id) {
    case kName:
        // Only stars take a name; nebulae have none, so typing is ignored for them.
        if (element.isStar())
            edit(EditKey::field(id, m_row), [&](SaveImage& image) { galaxy::setName(image, element.index, typed); });
        break;
    case kX:
    case kY: {
        if (element.kind == galaxy::Element::Kind::None)
            break;
        const galaxy::Axis axis = id == kX ? galaxy::Axis::X : galaxy::Axis::Y;
        // commitTyped hands over the entered text; commitPosition parses it and moves the element,
        // keeping m_lanes up to date.
        ui::commitTyped(*this, id, EditKey::field(id, m_row), [&](SaveImage& image, const std::string& entered) {
            return galaxy::commitPosition(image, element, axis, entered, m_lanes);
        });
        break;
    }
    case kFactor:
        // Only shown corrected here; "Ändern" applies it.
        readBounded(kFactor, galaxy::galaxySize(image()).factor, 0, galaxy::kMaxFactor);
        break;
    default:
        break;
    }
}

std::any CGalaxy::pageState() const { return m_lanes; }

// any_cast on a pointer yields null for another stored type, so a foreign state leaves m_lanes
// unchanged.
void CGalaxy::restorePageState(const std::any& state)
{
    if (const auto* lanes = std::any_cast<galaxy::LaneList>(&state))
        m_lanes = *lanes;
}

// The message boxes answer every question except the lanes question, which goes to the lanes
// dialog through LanesQuestions.
void CGalaxy::beforeKeep()
{
    ui::WindowQuestions boxes(context(), this);
    LanesQuestions questions(*this, boxes);
    edit(EditKey::action(kOk), [&](SaveImage& image) { return galaxy::applyChanges(image, m_lanes, questions); });
}

// Flags can be toggled only in System mode, matching the grey text drawPlayer uses otherwise. The
// y test takes the click modulo the row height, and the two x ranges sit over the boxes that
// drawPlayer draws at offsets 5 and 25.
void CGalaxy::onRowClick(int id, int row, QPoint inRow)
{
    if (id != kPlayerFlags || m_mode != Mode::System)
        return;
    const int y = inRow.y() % kRowHeight;
    if (y < 6 || y > 17)
        return;
    galaxy::PlayerFlag flag;
    if (inRow.x() >= 5 && inRow.x() <= 18)
        flag = galaxy::PlayerFlag::Visited;
    else if (inRow.x() >= 25 && inRow.x() <= 38)
        flag = galaxy::PlayerFlag::ExtraInfo;
    else
        return;
    const int star = galaxy::elementOfRow(image(), m_row).index;
    edit(EditKey::action(kPlayerFlags, m_row),
        [&](SaveImage& image) { return galaxy::toggleFlag(image, star, row, flag); });
    redrawRows(kPlayerFlags);
}

bool CGalaxy::onInput(const ui::InputEvent& input)
{
    using Kind = ui::InputEvent::Kind;
    // While a map hold is active, moves and the release go to mapInput even outside the map, so a
    // drag that ends elsewhere is still finished.
    if (input.control == kMap || (m_hold && (input.kind == Kind::MouseMove || input.kind == Kind::ButtonUp)))
        return mapInput(input);
    // An arrow acts only when released over the arrow it was pressed on; pressing one and
    // releasing on the other just restores the pressed image.
    if (input.control == kPrevious || input.control == kNext) {
        if (input.kind == Kind::ButtonDown && input.button == Qt::LeftButton) {
            m_pressedArrow = input.control;
            showArrow(input.control, true);
        } else if (input.kind == Kind::ButtonUp && m_pressedArrow >= 0) {
            const int pressed = m_pressedArrow;
            m_pressedArrow = -1;
            showArrow(pressed, false);
            if (pressed == input.control) {
                const int row
                    = pressed == kPrevious ? galaxy::previousStar(image(), m_row) : galaxy::nextStar(image(), m_row);
                if (row >= 0)
                    select(row);
            }
        }
        return false;
    }
    // A release anywhere else restores a pressed arrow.
    if (input.kind == Kind::ButtonUp && m_pressedArrow >= 0) {
        showArrow(m_pressedArrow, false);
        m_pressedArrow = -1;
    }
    return false;
}

bool CGalaxy::mapInput(const ui::InputEvent& input)
{
    using Kind = ui::InputEvent::Kind;
    const map::Point mouse{input.pos.x(), input.pos.y()};
    switch (input.kind) {
    // A double click starts a hold just like a press. A press that hits nothing still counts as
    // handled.
    case Kind::ButtonDown:
    case Kind::DoubleClick:
        if (m_hold || input.button != Qt::LeftButton)
            return false;
        if (const std::optional<map::Hold> hold = map::hitTest(image(), mouse)) {
            select(hold->row);
            m_hold = hold;
            m_dragStarted = false;
        }
        return true;
    case Kind::MouseMove:
        if (!m_hold)
            return false;
        // The drag starts only once dragStarts accepts the movement, so a plain click selects
        // without moving anything.
        if (!m_dragStarted && !map::dragStarts(*m_hold, mouse))
            return true;
        m_dragStarted = true;
        dragTo(input.pos);
        return true;
    case Kind::ButtonUp: {
        if (!m_hold)
            return false;
        // The hold is copied and cleared before the edit, so the page is no longer dragging while
        // the edit and any redraw run.
        const map::Hold hold = *m_hold;
        const bool started = m_dragStarted;
        m_hold.reset();
        m_dragStarted = false;
        if (started) {
            const bool moved = edit(EditKey::action(kMap, hold.row),
                [&](SaveImage& image) { return map::drop(image, hold.row, mouse, m_lanes); });
            if (!moved)
                redrawMap(); // the sprite drawn while dragging goes
        }
        return true;
    }
    default:
        return false;
    }
}

// The mouse is clamped to the galaxy. The old sprite square gets the base map back, which may
// erase part of the marker, so the marker is repainted. One update then covers the old square, the
// marker and the new square.
void CGalaxy::dragTo(QPoint mouse)
{
    ui::MapSurfaces& surfaces = workspace().surfaces;
    const map::Geometry g = map::geometry(image());
    const map::Point clamped = map::clampToGalaxy(g, {mouse.x(), mouse.y()});
    const ui::Surface& base = ui::mapBase(surfaces, image(), state().showNames);
    const QRect sprite = ui::toQRect(m_hold->sprite);
    // The last sprite goes: its square takes the pixels of the map beneath.
    const QRect last(toQPoint(m_hold->corner), sprite.size());
    surfaces.working.blit(last.topLeft(), base, last);
    QRect changed = last;
    if (m_markerAt) {
        const QRect square = ui::markerSquare(*m_markerAt);
        ui::paintScene(surfaces.working, map::marker(*m_markerAt), surfaces.sprites);
        changed = changed.united(square);
    }
    m_hold->corner = map::dragCorner(*m_hold, clamped);
    const QRect next(toQPoint(m_hold->corner), sprite.size());
    // Keyed blitting draws only the sprite's opaque pixels over the map.
    surfaces.working.blitKeyed(next.topLeft(), surfaces.sprites, sprite);
    updatePicture(kMap, surfaces.working, changed.united(next));
}

// Layout: the name goes in a 64-pixel column at x + 3, a separator line at x + 70, and the kind
// from x + 75. For stars, listNameColour overrides the focus colour when it returns a colour.
// Special entry 0 shows no kind text.
void CGalaxy::drawSystem(QPainter& painter, const QRect& row, int index, bool selected, bool focus) const
{
    const ui::Context& ctx = context();
    rows::fillRow(painter, row, selected);
    const galaxy::Element element = galaxy::elementOfRow(image(), index);
    if (element.kind == galaxy::Element::Kind::None)
        return;
    painter.setFont(rows::rowFont(item(kSystems)));
    const int x = row.x();
    QString name;
    QString kind;
    QColor colour = focus ? kFocusColour : rows::kTextColour;
    if (element.isNebula()) {
        name = ctx.text(kNebulaRowText);
        kind = ctx.text(kNebulaKindText);
    } else {
        const galaxy::StarView s = galaxy::starView(image(), element.index);
        name = ui::fromCp1252(s.name);
        if (s.blackHole())
            kind = ctx.text(kBlackHoleText);
        else if (const int entry = galaxy::specialEntry(s.special); entry != 0)
            kind = ctx.text(kSpecialTexts + entry);
        if (const std::optional<map::Colour> c = map::listNameColour(image(), element.index, state().highlighted))
            colour = ui::toQColor(*c);
    }
    painter.setPen(colour);
    painter.drawText(
        QRect(x + 3, row.y() + 4, 64, row.height() - 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    painter.fillRect(
        QRect(QPoint(x + 67, row.y()), row.bottomRight()), selected ? rows::kSelectedRowColour : rows::kRowColour);
    painter.setPen(rows::kTextColour);
    painter.drawLine(x + 70, row.y(), x + 70, row.bottom());
    painter.setPen(kKindColour);
    painter.drawText(QRect(x + 75, row.y() + 4, row.right() - x - 75, row.height() - 4),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, kind);
}

// Only a selected star and a real player get content. Each box shows one bit of the star's mask:
// for example visited = 0b101 and player 2 gives (5 >> 2) & 1 = 1, a ticked box.
void CGalaxy::drawPlayer(QPainter& painter, const QRect& row, int player, bool selected) const
{
    rows::fillRow(painter, row, selected);
    const galaxy::Element element = galaxy::elementOfRow(image(), m_row);
    if (!element.isStar() || !isPlayer(image(), player))
        return;
    const galaxy::StarView s = galaxy::starView(image(), element.index);
    const QImage& sheet = workspace().surfaces.sprites.image();
    const int x = row.x();
    const int y = row.y() + (row.height() - 12) / 2;
    auto box = [&](int at, bool ticked) {
        painter.drawImage(QPoint(x + at, y), sheet, ui::toQRect(ticked ? art::kTickedBox : art::kEmptyBox));
    };
    box(5, (s.visited >> player) & 1);
    box(25, (s.extraInfo >> player) & 1);
    const civilizations::Profile profile = civilizations::profile(image(), player);
    painter.setFont(rows::rowFont(item(kPlayerFlags)));
    // Grey marks flags that cannot be clicked: the page is disabled or the element is not a
    // system.
    painter.setPen(isEnabled() && m_mode == Mode::System ? rows::kTextColour : QColor(128, 128, 128));
    painter.drawText(QRect(x + 45, row.y(), row.right() - x - 45, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
        context().format(kPlayerFlagsText, {profile.civilizationName, profile.leaderName}));
}

} // namespace kesr
