/*
 * Drives the research page, which has a civilizations list, a per-area research tree with
 * researched and researchable marks, hyper-advanced level fields, and filter, field and technology
 * lists for the current research. Selecting a civilization sets m_player. select, showCivilization
 * and showChoice then read that player's values from the save image, while tree clicks, area
 * buttons and typed fields go through edit, keyed to a control and a player. The current-research
 * choice is kept per civilization in m_remembered and written into the image only by beforeKeep.
 * choicesPending compares a trial copy against the image to find unkept choices. Tree rows and
 * civilization rows are drawn by row painters set up in the constructor.
 */
#include "pages/research/CResearch.h"

#include <QColor>
#include <QFont>
#include <QListWidget>
#include <QPainter>
#include <QRect>

#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"
#include "core/TextIds.h"
#include "civilizations/CivilizationOps.h"
#include "research/DescriptionKeys.h"
#include "map/SheetLayout.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Resources.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

// Texts of the page.
constexpr int kTitleText = 1578;      // "%s - Forschungen"
constexpr int kHyperAreaNames = 1590; // + area 0..7
constexpr int kNameStateText = 1605;  // "%NAME%%STATE%"
constexpr int kNameRaceText = 1606;   // "%s (%s)"
constexpr int kRaceNames = 1607;
constexpr int kQuestionText = 1620;
constexpr int kQuestionCaption = 1621;
constexpr int kFieldRowText = 1622;    // "%s (%i RP)"
constexpr int kTreeAreaNames = 1623;   // 9 areas
constexpr int kFieldNames = 1605;      // + research field id
constexpr int kTechnologyNames = 1706; // + technology number
constexpr int kRpText = 1910;          // "%i RP"
constexpr int kCostRangeText = 1911;   // "(%i - %i RP)"
constexpr int kCreativityNames = 1912; // Unkreativ, Normal, Kreativ
constexpr int kFilterNames = 1915;     // "Alle", then the eight areas
constexpr int kHyperEntryText = 1925;  // "Biologie %i" ... by area
constexpr int kMarkerText = 1933;      // "Hyperfortschrittlich..."
constexpr int kUncreativeLine = 1934;
constexpr int kCreativeLine = 1935;
constexpr int kEveryTechnologyText = 1936; // "Alle": a creative civilization researches the whole field
constexpr int kDescriptionFileText = 1937; // "%sKesr_DescGer.lng"
constexpr int kNoDescriptionFileText = 1938;
constexpr int kHeaderText = 1940; // "%s"
constexpr int kAliveText = 1941;
constexpr int kDefeatedText = 1942;

// Number of field texts, counting both ends. rangedText indexes them from kFirstFieldId, so a
// field id maps to offset id - kFirstFieldId.
constexpr int kFieldTexts = research::kLastFieldId - research::kFirstFieldId + 1;
// Used as the count for rangedText with kFieldNames, so a header id from 0 to 334 gets a text and
// any other id gets none.
constexpr int kHeaderTexts = 335; // group headers name texts 1605 + id up to 334

// The marks of the tree in the galaxy sprite sheet.
const QRect kTickedMark = ui::toQRect(art::kTickedBox);
const QRect kEmptyMark = ui::toQRect(art::kEmptyBox);
constexpr int kMarkTop = 2; // the marks take pixels 2..13 of a row
// The bound is inclusive: clickTree rejects only y > 13, so a press at y = 13 still toggles.
// drawTreeRow draws the marks at row top + kMarkTop.
constexpr int kMarkBottom = 13;

// Red marks the current field or technology, blue marks other fields and group headers, black
// marks available technologies, and grey marks unavailable ones.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(191, 191, 191);

} // namespace

// m_rows paints civilization rows from the listed texts and adds creativityLine for each player.
// The sprite sheet is taken from the workspace surface when it has been created; otherwise it is
// loaded as a bitmap.
CResearch::CResearch(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
    , m_rows(*this, kCivilizations, {kNameStateText, kAliveText, kDefeatedText, kNameRaceText, kRaceNames}, {10, 18},
          [this](const civilizations::Profile&, int player) { return creativityLine(player); })
    , m_sprites(workspace.surfaces.sprites.isCreated() ? workspace.surfaces.sprites.image()
                                                       : ui::bitmap(ui::MapSurfaces::kSpriteSheet))
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);
    loadDescriptions();
    fillLists();
    setRowPainter(kCivilizations, [this](QPainter& painter, const QRect& row, int index, ui::RowState rowState) {
        m_rows.paint(painter, row, index, rowState.selected);
    });
    setRowPainter(kTree,
        [this](QPainter& painter, const QRect& row, int index, ui::RowState) { drawTreeRow(painter, row, index); });
    // The four area buttons start in the states areaAction gives them: checked, checked, unchecked
    // and partially checked.
    setCheckState(kAreaResearched, Qt::Checked);
    setCheckState(kAreaResearchable, Qt::Checked);
    setCheckState(kAreaNone, Qt::Unchecked);
    setCheckState(kAreaRestore, Qt::PartiallyChecked);
    setCurrentRow(kFilter, research::kAllAreas);
    setCurrentRow(kTreeArea, 0);
    showArea(0);
    // With no players, no civilization is selected and m_player stays -1, which hasPlayer rejects.
    if (playerCount(image()) > 0) {
        setCurrentRow(kCivilizations, 0);
        select(0);
    }
}

void CResearch::loadDescriptions()
{
    // describe indexes the texts of the result by technology id. kNoDescriptionFileText is handed
    // over alongside the file-name pattern and the description keys.
    m_descriptions = readPageDescriptions(
        state().paths, context().texts(), kDescriptionFileText, kNoDescriptionFileText, research::descriptionKeys());
}

void CResearch::fillLists()
{
    const ui::Context& ctx = context();
    const int players = playerCount(image());
    // Civilization rows carry no text because m_rows paints them. The row data is the player
    // index.
    for (int p = 0; p < players; ++p)
        addRow(kCivilizations, QString(), p);
    // Filter row e has data e, so the row index doubles as the filter value stored in
    // Choice.filter.
    for (int e = 0; e < research::kFilters; ++e)
        addRow(kFilter, ctx.text(kFilterNames + e), e);
    for (int a = 0; a < research::kAreas; ++a)
        addRow(kTreeArea, ctx.text(kTreeAreaNames + a), a);
}

// Returns the text that textFor picks for value among count texts starting at first. A -1 from
// textFor gives an empty string.
QString CResearch::rangedText(int first, int count, int value) const
{
    // A corrupt byte shows no text rather than an unrelated one.
    const int id = textFor(first, count, value, -1);
    return id < 0 ? QString() : context().text(id);
}

bool CResearch::hasPlayer() const
{
    // The range check runs before isPlayer, so isPlayer only sees ids from 0 to kMaxPlayers - 1.
    return m_player >= 0 && m_player < civilizations::kMaxPlayers && isPlayer(image(), m_player);
}

// Precondition: m_player must be a valid index. Every caller reaches this only after hasPlayer has
// passed.
CResearch::Remembered& CResearch::remembered() { return m_remembered[static_cast<std::size_t>(m_player)]; }

// ---- civilizations

void CResearch::select(int player)
{
    // The record and m_player are set even for an invalid player, so row -1 leaves the page with
    // no civilization.
    setCurrentRecord(player);
    m_player = player;
    if (!hasPlayer())
        return;
    Remembered& r = remembered();
    if (!r.stored) {
        // The first look at a civilization makes its current field agree with its technology.
        const int p = player;
        edit(EditKey::action(kCivilizations, p), [&](SaveImage& image) { research::syncCurrentField(image, p); });
        // The sync edit runs first, so choiceFor reads the synced field. The remembered choice
        // starts from the filter row currently shown.
        r.choice = research::choiceFor(image(), p, currentRow(kFilter));
        r.stored = true;
    }
    // showChoice refills the lists from the remembered choice, then showCivilization updates the
    // labels, the hyper fields and the tree.
    showChoice();
    showCivilization();
}

// Ignores what changed and redraws the whole civilization view.
void CResearch::refresh(const ui::Changes&)
{
    showCivilization();
    // A changed hyper-advanced level shows in the marker's entries and cost.
    if (hasPlayer() && remembered().stored)
        fillTechnologies();
}

void CResearch::showCivilization()
{
    if (!hasPlayer())
        return;
    const ui::Context& ctx = context();
    const research::Current now = research::current(image(), m_player);
    const research::Creativity creativity = research::creativity(image(), m_player);
    // No current research shows no field.
    setText(kCurrentField,
        research::isField(now.fieldId)
            ? rangedText(kFieldNames + research::kFirstFieldId, kFieldTexts, now.fieldId - research::kFirstFieldId)
            : QString());
    // A creative civilization shows the text for every technology instead of a single technology
    // name.
    setText(kCurrentTechnology,
        creativity == research::Creativity::Creative
            ? ctx.text(kEveryTechnologyText)
            : rangedText(kTechnologyNames, research::kTechnologies, now.technology));
    setText(kResearchPoints, QString::number(research::researchPoints(image(), m_player)));
    // The Creativity value is used as the offset into the three creativity names.
    setText(kCreativity, ctx.text(kCreativityNames + static_cast<int>(creativity)));
    showHyper();
    redrawRows(kTree);
    redrawRows(kCivilizations);
}

// ---- current research

void CResearch::showChoice()
{
    const research::Choice& choice = remembered().choice;
    setCurrentRow(kFilter, choice.filter);
    const ui::Context& ctx = context();
    // m_fields keeps the entries the filter allows, so a row index in the field list selects an
    // entry in it.
    m_fields = research::fieldEntries(choice.filter);
    clearRows(kField);
    for (const research::FieldEntry& entry : m_fields) {
        // The marker entry stands for hyper-advanced research. Its row data is kMarkerRow instead
        // of a field id.
        if (entry.marker()) {
            addRow(kField, ctx.text(kMarkerText), research::kMarkerRow);
            continue;
        }
        const research::TreeRow row = *research::treeRow(entry.area, entry.row);
        addRow(kField, rangedText(kFieldNames + research::kFirstFieldId, kFieldTexts, row.id - research::kFirstFieldId),
            row.id);
    }
    // choice.field is a row index into m_fields. It is set after the rows exist so the selection
    // can land on one.
    setCurrentRow(kField, choice.field);
    fillTechnologies();
}

void CResearch::fillTechnologies()
{
    const ui::Context& ctx = context();
    const research::Choice& choice = remembered().choice;
    clearRows(kTechnology);
    // An out-of-range field index, including -1, leaves the technology list empty.
    if (choice.field >= 0 && static_cast<std::size_t>(choice.field) < m_fields.size()) {
        const research::FieldEntry entry = m_fields[static_cast<std::size_t>(choice.field)];
        if (entry.marker()) {
            // For the marker there is one row per area the filter admits. Each row shows the next
            // level (stored level + 1) and has the area as its data.
            for (int area : research::markerAreas(choice.filter))
                addRow(kTechnology,
                    ctx.format(
                        kHyperEntryText + area, {std::int64_t{research::hyperLevel(image(), m_player, area) + 1}}),
                    area);
        } else {
            const int fieldId = research::treeRow(entry.area, entry.row)->id;
            for (int technology : research::technologiesOf(fieldId))
                addRow(kTechnology, rangedText(kTechnologyNames, research::kTechnologies, technology), technology);
        }
    }
    // A remembered technology past the rebuilt list selects no row.
    setCurrentRow(kTechnology, choice.technology < rowCount(kTechnology) ? choice.technology : -1);
    showCost();
}

void CResearch::showCost()
{
    const ui::Context& ctx = context();
    const research::Choice& choice = remembered().choice;
    if (choice.field < 0 || static_cast<std::size_t>(choice.field) >= m_fields.size()) {
        setText(kCost, QString());
        return;
    }
    const research::FieldEntry entry = m_fields[static_cast<std::size_t>(choice.field)];
    if (!entry.marker()) {
        // A field costs between its tree value and twice that, so a value of 500 reads "(500 -
        // 1000 RP)".
        const std::int64_t cost = research::treeRow(entry.area, entry.row)->value;
        setText(kCost, ctx.format(kCostRangeText, {cost, 2 * cost}));
        return;
    }
    const std::vector<int> areas = research::markerAreas(choice.filter);
    // An empty area list leaves kCost as it was.
    if (areas.empty())
        return;
    // Under "every area" the chosen area's step is the one that counts.
    int area = areas.front();
    // For the marker, the technology list holds the areas in markerAreas order, so
    // choice.technology indexes areas directly; row 2 picks areas[2]. Any other filter uses the
    // first area.
    if (choice.filter == research::kAllAreas && choice.technology >= 0
        && static_cast<std::size_t>(choice.technology) < areas.size())
        area = areas[static_cast<std::size_t>(choice.technology)];
    setText(
        kCost, ctx.format(kRpText, {std::int64_t{research::hyperCost(research::hyperLevel(image(), m_player, area))}}));
}

bool CResearch::choicesPending() const
{
    // Applies each changed choice to a copy of the image and compares the copy with the image. A
    // choice that only reselects the stored research therefore does not count as pending.
    SaveImage trial = image();
    for (int p = 0; p < civilizations::kMaxPlayers; ++p)
        if (m_remembered[static_cast<std::size_t>(p)].changed)
            research::applyChoice(trial, p, m_remembered[static_cast<std::size_t>(p)].choice);
    return !(trial == image());
}

// ---- the tree

void CResearch::showArea(int area)
{
    m_area = area;
    // Resetting m_described forces the next describe call to set the text, even for the same id.
    m_described = -1;
    clearRows(kTree);
    const auto rows = research::areaRows(area);
    // Tree rows hold only their index. drawTreeRow fetches the row view when it paints.
    for (std::size_t r = 0; r < rows.size(); ++r)
        addRow(kTree, QString(), static_cast<std::int64_t>(r));
    // Only areas below kResearchAreas have hyper-advanced levels. The other tree areas, up to
    // kAreas, disable the hyper fields.
    const bool hyper = area >= 0 && area < research::kResearchAreas;
    setItemEnabled(kHyperLevel, hyper);
    setItemEnabled(kHyperArea, hyper);
    setItemEnabled(kHyperCost, hyper);
    showHyper();
}

void CResearch::showHyper()
{
    if (m_area < 0 || m_area >= research::kResearchAreas) {
        setText(kHyperArea, QString());
        setText(kHyperCost, QString());
        setText(kHyperLevel, QString());
        return;
    }
    const int level = research::hyperLevel(image(), m_player, m_area);
    setText(kHyperArea, context().text(kHyperAreaNames + m_area));
    setText(kHyperCost, context().format(kRpText, {std::int64_t{research::hyperCost(level)}}));
    // The stored level is zero-based and shown one higher, so a stored 0 reads 1.
    setText(kHyperLevel, QString::number(level + 1));
}

void CResearch::describe(int row)
{
    const research::TreeRow* r = research::treeRow(m_area, row);
    const bool technology = r && (r->type == research::kTechnology || r->type == research::kStartingTechnology);
    // Only technology and starting-technology rows whose id falls inside the description table
    // show text. A null row, such as an index past the area, gives -1 and clears the text.
    const int shown = technology && r->id >= 0 && r->id < static_cast<int>(m_descriptions.texts.size()) ? r->id : -1;
    // Mouse moves within one row change nothing, so the text is set once for each row entered.
    if (shown == m_described)
        return;
    m_described = shown;
    // The description is shown as it stands, never read as a pattern.
    setText(
        kDescription, shown < 0 ? QString() : ui::fromCp1252(m_descriptions.texts[static_cast<std::size_t>(shown)]));
}

void CResearch::clickTree(QPoint pos)
{
    auto* list = itemAs<QListWidget>(kTree);
    if (!list || !hasPlayer())
        return;
    // The position arrives in the list's coordinates. It is mapped into the viewport because
    // indexAt and visualRect work in viewport coordinates.
    const QPoint inView = list->viewport()->mapFrom(list, pos);
    const QModelIndex index = list->indexAt(inView);
    if (!index.isValid())
        return;
    const QRect rowRect = list->visualRect(index);
    // x and y are offsets within the row. For example, x 270 falls in the researched column
    // (268..283) and x 290 falls in the researchable column (288..303).
    const int x = inView.x() - rowRect.left();
    const int y = inView.y() - rowRect.top();
    if (y < kMarkTop || y > kMarkBottom)
        return;
    research::Column column;
    if (x >= kResearchedColumn && x < kResearchedColumn + kMarkWidth)
        column = research::Column::Researched;
    else if (x >= kResearchableColumn && x < kResearchableColumn + kMarkWidth)
        column = research::Column::Researchable;
    else
        return;
    const int p = m_player;
    const int area = m_area;
    const int row = index.row();
    edit(EditKey::action(kTree, p), [&](SaveImage& image) { research::toggle(image, p, area, row, column); });
}

void CResearch::areaAction(int id)
{
    // Area actions are bounded by kAreas, so they also work on tree areas without a hyper level.
    if (!hasPlayer() || m_area < 0 || m_area >= research::kAreas)
        return;
    const int p = m_player;
    const int area = m_area;
    const EditKey key = EditKey::action(id, p);
    switch (id) {
    case kAreaResearched:
        edit(key, [&](SaveImage& image) { research::setArea(image, p, area, research::AreaAction::Researched); });
        // After each edit the pressed button is put back to its fixed check state, so each button
        // keeps one look.
        setCheckState(id, Qt::Checked);
        break;
    case kAreaResearchable:
        edit(key, [&](SaveImage& image) { research::setArea(image, p, area, research::AreaAction::Researchable); });
        setCheckState(id, Qt::Checked);
        break;
    case kAreaNone:
        edit(key, [&](SaveImage& image) { research::setArea(image, p, area, research::AreaAction::None); });
        setCheckState(id, Qt::Unchecked);
        break;
    case kAreaRestore:
        // Restore takes the area's marks from backup() instead of setting a single state for every
        // row.
        edit(key, [&](SaveImage& image) { research::restoreArea(image, backup(), p, area); });
        setCheckState(id, Qt::PartiallyChecked);
        break;
    default:
        break;
    }
}

// ---- the controls

void CResearch::onSelect(int id)
{
    const int row = currentRow(id);
    switch (id) {
    case kCivilizations:
        // Civilization and tree-area changes need no remembered choice, so they are handled before
        // the hasPlayer check.
        select(row);
        return;
    case kTreeArea:
        if (row >= 0)
            showArea(row);
        return;
    default:
        break;
    }
    if (!hasPlayer() || row < 0)
        return;
    Remembered& r = remembered();
    switch (id) {
    case kFilter:
        // A new filter resets field and technology to their first rows, and changed marks the
        // choice for beforeKeep and choicesPending.
        r.choice = {row, 0, 0};
        r.changed = true;
        showChoice();
        break;
    case kField:
        r.choice.field = row;
        // A new field starts again at its first technology.
        r.choice.technology = 0;
        r.changed = true;
        fillTechnologies();
        break;
    case kTechnology:
        r.choice.technology = row;
        r.changed = true;
        showCost();
        break;
    default:
        break;
    }
}

void CResearch::onClick(int id)
{
    switch (id) {
    case kAreaResearched:
    case kAreaResearchable:
    case kAreaNone:
    case kAreaRestore:
        areaAction(id);
        break;
    case kResearchAll:
        if (hasPlayer()) {
            const int p = m_player;
            edit(EditKey::action(id, p), [&](SaveImage& image) { research::researchAll(image, p); });
        }
        break;
    default:
        break;
    }
}

bool CResearch::onInput(const ui::InputEvent& input)
{
    if (input.control == kTree) {
        if (input.kind == ui::InputEvent::Kind::ButtonUp && input.button == Qt::LeftButton)
            clickTree(input.pos);
        else if (input.kind == ui::InputEvent::Kind::MouseMove)
            describe(rowAt(kTree, input.pos));
    }
    return false;
}

void CResearch::commitField(int id)
{
    if (!hasPlayer())
        return;
    const int p = m_player;
    const EditKey key = EditKey::field(id, p);
    if (id == kResearchPoints) {
        ui::commitTyped(*this, id, key, [&](SaveImage& image, const std::string& typed) {
            return research::commitResearchPoints(image, p, typed);
        });
    } else if (id == kHyperLevel && m_area >= 0 && m_area < research::kResearchAreas) {
        const int area = m_area;
        ui::commitTyped(*this, id, key, [&](SaveImage& image, const std::string& typed) {
            return research::commitHyperLevel(image, p, area, typed);
        });
    }
}

// ---- OK, Apply and the close box

void CResearch::beforeKeep()
{
    // All players are handled in one edit keyed to OK. The selected player's tree and any tree
    // that differs from backup() are normalised, then each changed choice is applied.
    const int selected = m_player;
    edit(EditKey::action(kOk, selected), [&](SaveImage& image) {
        const int players = playerCount(image);
        for (int p = 0; p < players && p < civilizations::kMaxPlayers; ++p) {
            if (p == selected || research::treeChanged(image, backup(), p))
                research::normaliseTree(image, p);
            Remembered& r = m_remembered[static_cast<std::size_t>(p)];
            if (r.changed)
                research::applyChoice(image, p, r.choice);
        }
    });
    // Clearing changed after the edit keeps hasUnkeptChoices false until the user chooses again.
    for (Remembered& r : m_remembered)
        r.changed = false;
}

bool CResearch::hasUnkeptChoices() const
{
    // A chosen current research is stored only by OK and Apply.
    return choicesPending();
}

// ---- drawing

std::vector<QString> CResearch::creativityLine(int player) const
{
    const ui::Context& ctx = context();
    const research::Creativity creativity = research::creativity(image(), player);
    // Normal creativity adds an empty line.
    return {creativity == research::Creativity::Creative     ? ctx.text(kCreativeLine)
            : creativity == research::Creativity::Uncreative ? ctx.text(kUncreativeLine)
                                                             : QString()};
}

void CResearch::drawTreeRow(QPainter& painter, const QRect& row, int index) const
{
    const ui::Context& ctx = context();
    painter.fillRect(row, rows::kRowColour);
    const research::RowView view = research::rowView(image(), m_player, m_area, index);
    const int x = row.x();
    auto textAt = [&](int left, const QString& text, const QColor& colour, bool bold) {
        painter.setFont(rows::rowFont(item(kTree), bold));
        painter.setPen(colour);
        // Text is clipped 4 pixels before the researched column. A field name starting at x + 10
        // therefore gets 268 - 4 - 10 = 254 pixels.
        painter.drawText(QRect(left, row.y(), x + kResearchedColumn - 4 - left, row.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    switch (view.row.type) {
    case research::kField: {
        const QString name
            = rangedText(kFieldNames + research::kFirstFieldId, kFieldTexts, view.row.id - research::kFirstFieldId);
        textAt(x + 10, ctx.format(kFieldRowText, {ui::toCp1252(name), std::int64_t{view.row.value}}),
            view.look == research::Look::Current ? kRed : kBlue, true);
        break;
    }
    case research::kTechnology:
    case research::kStartingTechnology:
        textAt(x + 25, rangedText(kTechnologyNames, research::kTechnologies, view.row.id),
            view.look == research::Look::Unavailable   ? kGrey
                : view.look == research::Look::Current ? kRed
                                                       : kBlack,
            false);
        break;
    case research::kGroupHeader:
        // Group headers draw no marks and return before the mark code.
        textAt(x + 10, ctx.format(kHeaderText, {ui::toCp1252(rangedText(kFieldNames, kHeaderTexts, view.row.id))}),
            kBlue, true);
        return;
    default:
        return;
    }
    // A negative status means the row has no marks.
    if (view.status < 0)
        return;
    const int top = row.y() + kMarkTop;
    painter.drawImage(
        QPoint(x + kResearchedColumn, top), m_sprites, view.status == research::kResearched ? kTickedMark : kEmptyMark);
    painter.drawImage(QPoint(x + kResearchableColumn, top), m_sprites,
        view.status >= research::kResearchable && view.status <= research::kResearched ? kTickedMark : kEmptyMark);
}

} // namespace kesr
