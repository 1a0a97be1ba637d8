/*
 * Supplies GalaxyPicker's two hooks for the hero picker. Eligibility is delegated to
 * galaxy::heroEligible on the shared save image, and each leader row is painted by hand from
 * galaxy::heroRow. A row shows the name and title in a colour set by the leader's kind, then a
 * divider line. When the leader has a place, a second column says where.
 */
#include "pages/galaxy/CGalaxy_Hero.h"

#include <QPainter>
#include <QRect>

#include "galaxy/Pickers.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr int kNameText = 229;     // "%s, %s"
constexpr int kEmployedText = 230; // "Arbeitet für die %s"
constexpr int kHeroText = 231;     // "Held im System %s"
// The name column ends at the divider at x 140, and the place text starts at x 145, five pixels
// past it.
constexpr int kSecondColumn = 145;
constexpr int kDivider = 140;

const QColor kOfficerColour(0, 0, 255);
const QColor kColonyLeaderColour(0, 0, 0);
const QColor kOtherColour(255, 0, 0);
const QColor kEmployedColour(255, 0, 0);
const QColor kHeroColour(0, 0, 0);

// Officers are blue, colony leaders black and anything else red. The return after the switch also
// covers values outside the enum.
QColor nameColour(galaxy::HeroRow::Colour colour)
{
    switch (colour) {
    case galaxy::HeroRow::Colour::Officer:
        return kOfficerColour;
    case galaxy::HeroRow::Colour::ColonyLeader:
        return kColonyLeaderColour;
    case galaxy::HeroRow::Colour::Other:
        break;
    }
    return kOtherColour;
}

} // namespace

CGalaxy_Hero::CGalaxy_Hero(ui::Context& context, const SaveImage& image, QWidget* parent)
    : GalaxyPicker(
        context, kTemplate, parent, {kLeaders, kPick, kCancel}, {kAccepted, kCancelled}, galaxy::kPickerLeaders)
    , m_image(image)
{
}

bool CGalaxy_Hero::eligible(int leader) const { return galaxy::heroEligible(m_image, leader); }

void CGalaxy_Hero::drawRow(QPainter& painter, const QRect& row, int leader, bool selected) const
{
    const ui::Context& ctx = context();
    const QColor background = selected ? rows::kSelectedRowColour : rows::kRowColour;
    painter.fillRect(row, background);
    const galaxy::HeroRow r = galaxy::heroRow(m_image, leader);
    painter.setFont(rows::rowFont(painter.font()));
    const int x = row.x();
    painter.setPen(nameColour(r.colour));
    painter.drawText(QRect(x + 3, row.y() + 4, kDivider - 4, row.height() - 4),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ctx.format(kNameText, {r.name, r.title}));
    // Repaints from one pixel left of the divider to the row's bottom-right corner with the
    // background. Anything the name text left there is covered before the divider and the second
    // column go on top.
    painter.fillRect(QRect(QPoint(x + kDivider - 1, row.y()), row.bottomRight()), background);
    painter.setPen(Qt::black);
    painter.drawLine(x + kDivider, row.y(), x + kDivider, row.bottom());

    QString place;
    // Hero places keep this black default; employed places switch to red below.
    QColor colour = kHeroColour;
    switch (r.place) {
    case galaxy::HeroRow::Place::Employed:
        place = ctx.format(kEmployedText, {r.placeName});
        colour = kEmployedColour;
        break;
    case galaxy::HeroRow::Place::Hero:
        place = ctx.format(kHeroText, {r.placeName});
        break;
    // A leader with no place leaves the second column empty.
    case galaxy::HeroRow::Place::None:
        return;
    }
    painter.setPen(colour);
    painter.drawText(QRect(x + kSecondColumn, row.y() + 4, row.right() - x - kSecondColumn, row.height() - 4),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, place);
}

} // namespace kesr
