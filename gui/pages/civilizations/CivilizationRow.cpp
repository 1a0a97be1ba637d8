/*
 * Paints one civilization row of an owner-drawn combo: background, a flag-colour box behind the
 * race portrait, then text lines one below the other. The first two lines come from the row's text
 * ids and the player's profile read from the page's image. A page adds lines through an optional
 * MoreLines callback, and standing builds one with personality, objective and treasury.
 * RacePortraits cuts portraits out of one bitmap sheet loaded when it is constructed.
 */
#include "pages/civilizations/CivilizationRow.h"

#include <string>
#include <utility>

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include "core/Format.h"
#include "core/LanguageTable.h"
#include "core/TextIds.h"
#include "civilizations/FlagColours.h"
#include "map/SheetLayout.h"
#include "ui/Context.h"
#include "ui/MapPainter.h"
#include "ui/Page.h"
#include "ui/Resources.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kPortraitSheet = art::kRaceSheet.id;
constexpr int kLineHeight = 16;
constexpr int kTextLeft = 70;
constexpr int kPersonalityCount = 7;
constexpr int kObjectiveCount = 7;

const QColor kDefeatedColour(255, 0, 0);
const QColor kLeaderColour(0, 0, 255);

// The name of a value read from the image; a corrupt byte names nothing rather than an unrelated text.
std::string rangedName(const ui::Context& context, int first, int count, int value)
{
    // A -1 id from textFor becomes an empty name.
    const int id = textFor(first, count, value, -1);
    return id < 0 ? std::string() : ui::toCp1252(context.text(id));
}

} // namespace

QColor rows::flagColour(int colour)
{
    const civilizations::Rgb rgb = civilizations::flagColour(colour);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

RacePortraits::RacePortraits()
    : m_sheet(ui::bitmap(kPortraitSheet))
{
}

QImage RacePortraits::portrait(int race) const
{
    // A race outside 0..kRaces-1 yields a null image instead of a cell off the sheet.
    if (race < 0 || race >= civilizations::kRaces)
        return QImage();
    return m_sheet.copy(ui::toQRect(art::racePortraitCell(race)));
}

void RacePortraits::draw(QPainter& painter, QPoint at, int race) const
{
    if (race >= 0 && race < civilizations::kRaces)
        painter.drawImage(at, m_sheet, ui::toQRect(art::racePortraitCell(race)));
}

CivilizationRow::CivilizationRow(
    const ui::Page& page, int list, CivilizationRowTexts texts, CivilizationRowLines lines, MoreLines more)
    : m_page(page)
    , m_list(list)
    , m_texts(texts)
    , m_lines(lines)
    , m_more(std::move(more))
{
}

void CivilizationRow::paint(QPainter& painter, const QRect& row, int player, bool selected) const
{
    const ui::Context& ctx = m_page.context();
    const SaveImage& image = m_page.image();
    rows::fillRow(painter, row, selected);
    // A row whose player isn't a player keeps only its background.
    if (!isPlayer(image, player))
        return;
    const civilizations::Profile p = civilizations::profile(image, player);
    const int x = row.x();
    const int y = row.y();
    // The flag colour frames the portrait.
    painter.fillRect(QRect(QPoint(x + 3, y + 3), QPoint(x + 64, row.bottom() - 3)), rows::flagColour(p.flagColour));
    m_portraits.draw(painter, QPoint(x + 5, y + 5), p.race);

    // An empty line where formatPlaceholders gives no value.
    const std::string nameLine = formatPlaceholders(ctx.texts().text(m_texts.nameState), "NAME=string;STATE=string",
        {p.leaderName, ctx.texts().text(p.defeated ? m_texts.defeated : m_texts.alive)})
                                     .value_or(std::string());
    std::vector<QString> lines{
        ui::fromCp1252(nameLine),
        ctx.format(
            m_texts.nameRace, {p.civilizationName, rangedName(ctx, m_texts.raceNames, civilizations::kRaces, p.race)}),
    };
    if (m_more)
        for (QString& line : m_more(p, player))
            lines.push_back(std::move(line));

    painter.setFont(rows::rowFont(m_page.item(m_list)));
    const int textLeft = x + kTextLeft;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only the first line is coloured by state, red when defeated and blue otherwise.
        painter.setPen(i == 0 ? (p.defeated ? kDefeatedColour : kLeaderColour) : rows::kTextColour);
        const int top = y + m_lines.top + m_lines.step * static_cast<int>(i);
        painter.drawText(QRect(textLeft, top, row.right() - textLeft, kLineHeight),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
    }
}

CivilizationRow::MoreLines CivilizationRow::standing(const ui::Context& context, StandingTexts texts)
{
    // The context is captured by reference and must outlive every row that keeps this function;
    // the texts are copied.
    return [&context, texts](const civilizations::Profile& p, int) {
        // The objective is named through its objectiveEntry, not its raw value.
        const int objective = civilizations::objectiveEntry(static_cast<std::uint8_t>(p.objective));
        return std::vector<QString>{
            context.format(texts.personalityObjective,
                {rangedName(context, texts.personalityNames, kPersonalityCount, p.personality),
                    rangedName(context, texts.objectiveNames, kObjectiveCount, objective)}),
            context.format(texts.treasury, {context.thousands(p.treasury)}),
        };
    };
}

} // namespace kesr
