/*
 * Shows every planet of the galaxy as a list of sprite rows. The user marks rows by click, by
 * Space or with the three mark buttons, and the dialog reports the marked planets and the two
 * options once it ends with kCopied. The list rows, m_rows and m_marks share one index: row i
 * shows m_rows[i], and its mark is m_marks[i]. Whether copying and moving a colony are offered
 * depends on the source planet and is checked once in the constructor.
 */
#include "pages/planets/CPlanets_Copy.h"

#include <algorithm>

#include <QPainter>
#include <QWidget>
#include <QRect>

#include "core/Bounded.h"
#include "core/Format.h"
#include "core/LanguageTable.h"
#include "colonies/ColonyList.h"
#include "planets/PlanetOps.h"
#include "pages/planets/PlanetSprites.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr int kCopyPlanetGroup = 333; // planet, gas giant, asteroid belt: 333, 334, 335
constexpr int kMoveColonyText = 337;
constexpr int kMoveOutpostText = 338;
constexpr int kCountText = 342;  // "%SELECTED% von %MAX% ausgewählt"
constexpr int kOrbitNames = 563; // "%s - I" .. "%s - V"
constexpr int kDataErrorText = 568;
constexpr int kDetailText = 569; // "%s, %s%s"
constexpr int kGravityTexts = 570;
constexpr int kMineralTexts = 573;
constexpr int kSuffixTexts = 578; // by special entry: none, gold, gems, natives, splinter, artefacts, Vandor
constexpr int kUninhabitableText = 585;

// The row texts of the language in use, so that the list sorts what it shows.
planets::RowPatterns rowPatterns(const ui::Context& context)
{
    // One pattern per orbit name text, starting at kOrbitNames, so the sort in copyRows uses the
    // same words the rows display.
    planets::RowPatterns patterns;
    for (std::size_t k = 0; k < patterns.size(); ++k)
        patterns[k] = context.texts().text(kOrbitNames + static_cast<int>(k));
    return patterns;
}

} // namespace

// m_marks is sized from m_rows in the initialiser list, which works because m_rows is declared
// before m_marks.
CPlanets_Copy::CPlanets_Copy(ui::Context& context, const SaveImage& image, int source, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
    , m_image(image)
    , m_rows(planets::copyRows(image, rowPatterns(context)))
    , m_marks(m_rows.size(), false)
{
    setCancelCode(kCancelled);
    m_sheet.loadBitmap(planetsprites::kSheet, planetsprites::kSheetWidth, planetsprites::kSheetHeight);
    // The three mark buttons show fixed pictures, not states: ticked, empty and partly ticked.
    setCheckState(kMarkAll, Qt::Checked);
    setCheckState(kMarkNone, Qt::Unchecked);
    setCheckState(kInvert, Qt::PartiallyChecked);

    // When the source cannot be copied, the group is left blank and the copy button is greyed, so
    // kind is not used for a text.
    const bool copyable = planets::canCopyFrom(image, source);
    const int kind = copyable ? planets::planetView(image, source).kind : 0;
    // The group names what is copied: 3 planet, 2 gas giant, 1 asteroid belt.
    setText(kGroup, copyable ? context.text(kCopyPlanetGroup + 3 - kind) : QString());
    setItemEnabled(kCopy, copyable);
    setText(kMoveColony, context.text(planets::sourceIsOutpost(image, source) ? kMoveOutpostText : kMoveColonyText));
    setItemEnabled(kMoveColony, planets::canMoveColony(image, source));

    setRowPainter(
        kList, [this](QPainter& painter, const QRect& rect, int row, ui::RowState) { drawRow(painter, rect, row); });
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        addRow(kList, ui::fromCp1252(planets::rowText(m_rows[i])), static_cast<std::int64_t>(i));
    // Sets the count line for the starting state, with nothing marked.
    marksChanged();
}

std::vector<int> CPlanets_Copy::targets() const
{
    std::vector<int> planets;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_marks[i])
            planets.push_back(m_rows[i].planet);
    return planets;
}

planets::CopyOptions CPlanets_Copy::options() const
{
    // The move option counts only while its box is enabled, so a tick left on a greyed box has no
    // effect.
    return {checked(kKeepColonies), itemEnabled(kMoveColony) && checked(kMoveColony)};
}

int CPlanets_Copy::markedCount() const { return static_cast<int>(std::count(m_marks.begin(), m_marks.end(), true)); }

void CPlanets_Copy::marksChanged()
{
    // For 3 marks in 40 rows the placeholders get SELECTED=3 and MAX=40; if formatting fails, the
    // count line is left empty.
    const std::string line = formatPlaceholders(context().texts().text(kCountText), "SELECTED=int;MAX=int",
        {std::int64_t{markedCount()}, static_cast<std::int64_t>(m_rows.size())})
                                 .value_or(std::string());
    setText(kCountLine, ui::fromCp1252(line));
    redrawRows(kList);
}

void CPlanets_Copy::onRowClick(int id, int row, QPoint)
{
    // Clicks on other controls and on rows outside m_marks are ignored.
    if (id != kList || !inRange(row, static_cast<int>(m_marks.size())))
        return;
    m_marks[static_cast<std::size_t>(row)] = !m_marks[static_cast<std::size_t>(row)];
    marksChanged();
}

bool CPlanets_Copy::onShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Space in the list marks the current row, as a click does.
    const int row = currentRow(kList);
    // Only a plain Space, while the list has focus and a valid current row, is taken here; every
    // other key goes to the base dialog.
    if (key != Qt::Key_Space || modifiers != Qt::NoModifier || !item(kList)->hasFocus()
        || !inRange(row, static_cast<int>(m_marks.size())))
        return ui::Dialog::onShortcut(key, modifiers);
    onRowClick(kList, row, {});
    return true;
}

void CPlanets_Copy::onClick(int id)
{
    switch (id) {
    case kMarkAll:
        std::fill(m_marks.begin(), m_marks.end(), true);
        break;
    case kMarkNone:
        std::fill(m_marks.begin(), m_marks.end(), false);
        break;
    case kInvert:
        m_marks.flip();
        break;
    case kCopy:
        // The guard keeps a greyed copy button from finishing the dialog.
        if (itemEnabled(kCopy))
            finish(kCopied);
        return;
    case kCancel:
        finish(kCancelled);
        return;
    // Other ids return before the mark buttons are reset and the count refreshed.
    default:
        return;
    }
    // The small buttons keep their looks: ticked, empty, greyed.
    setCheckState(kMarkAll, Qt::Checked);
    setCheckState(kMarkNone, Qt::Unchecked);
    setCheckState(kInvert, Qt::PartiallyChecked);
    // Refreshes the count and repaints the rows after each mark change.
    marksChanged();
}

void CPlanets_Copy::drawRow(QPainter& painter, const QRect& rect, int row) const
{
    if (!inRange(row, static_cast<int>(m_rows.size())))
        return;
    const ui::Context& ctx = context();
    const bool marked = m_marks[static_cast<std::size_t>(row)];
    // Marked rows get blue ink over a marked background, inset by one pixel at each side.
    const QColor ink = marked ? QColor(0, 0, 255) : QColor(Qt::black);
    rows::fillRow(painter, rect.adjusted(1, 0, -1, 0), marked);
    painter.setFont(rows::rowFont(painter.font()));
    static constexpr planetsprites::PlanetRowTexts kRowTexts{
        kOrbitNames, kDataErrorText, kDetailText, kGravityTexts, kMineralTexts, kSuffixTexts, kUninhabitableText};
    const planets::PlanetView view = planets::planetView(m_image, m_rows[static_cast<std::size_t>(row)].planet);
    planetsprites::drawPlanetRow(painter, m_sheet.image(), rect, view, ctx, kRowTexts, ink);
    // What a copy would delete stands at the right: the owner and colony, outpost or capital.
    if (view.colony < 0 || view.dataError)
        return;
    const bool capital = view.capital;
    const int kindText = capital ? colonies::text::kCapital
        : view.outpost           ? colonies::text::kOutpost
                                 : colonies::text::kColony;
    QString tag = ctx.text(kindText);
    if (!view.ownerName.empty())
        tag = ui::fromCp1252(view.ownerName) + QStringLiteral(" \u00b7 ") + tag;
    QFont bold = painter.font();
    bold.setBold(capital);
    painter.setFont(bold);
    // A capital is set in bold dark red; other tags use the row's ink.
    painter.setPen(capital ? QColor(192, 0, 0) : ink);
    // The tag sits in the same 14-pixel band as the orbit name, 4 pixels in from the right edge.
    painter.drawText(QRect(rect.x(), rect.y() + 2, rect.width() - 4, 14), Qt::AlignRight | Qt::AlignTop, tag);
}

} // namespace kesr
