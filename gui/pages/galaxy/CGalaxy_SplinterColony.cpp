/*
 * Fills the splinter-colony picker's two hooks for one star. Eligibility is delegated to
 * galaxy::splinterEligible, and each of the picker's rows is drawn from galaxy::orbitRow. The
 * group box names the star. Each row shows the orbit number, the kind of body, a divider and what
 * the orbit is used for, with taken or unusable orbits in red.
 */
#include "pages/galaxy/CGalaxy_SplinterColony.h"

#include <QPainter>
#include <QRect>

#include "galaxy/GalaxyOps.h"
#include "galaxy/Pickers.h"
#include "ui/Context.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr int kGroupText = 100; // " Planeten des Systems %s "
// kindText adds 1, 2 or 3 to this id for an asteroid belt, a gas giant or a planet.
constexpr int kOrbitText = 221; // "%i:"; the kinds follow it
constexpr int kSplinterText = 225;
constexpr int kColonyText = 226;
constexpr int kOutpostText = 227;
constexpr int kNoPlanetText = 228;
constexpr int kKindColumn = 20;
constexpr int kDivider = 90;
constexpr int kUseColumn = 95;

const QColor kSelectedTextColour(0, 0, 255);
const QColor kTakenColour(255, 0, 0);

// An empty orbit returns -1, and drawRow then leaves the kind column blank.
int kindText(galaxy::OrbitRow::Content content)
{
    switch (content) {
    case galaxy::OrbitRow::Content::AsteroidBelt:
        return kOrbitText + 1;
    case galaxy::OrbitRow::Content::GasGiant:
        return kOrbitText + 2;
    case galaxy::OrbitRow::Content::Planet:
        return kOrbitText + 3;
    case galaxy::OrbitRow::Content::Empty:
        break;
    }
    return -1;
}

} // namespace

CGalaxy_SplinterColony::CGalaxy_SplinterColony(ui::Context& context, const SaveImage& image, int star, QWidget* parent)
    : GalaxyPicker(
        context, kTemplate, parent, {kOrbits, kPick, kCancel}, {kAccepted, kCancelled}, galaxy::kPickerOrbits)
    , m_image(image)
    , m_star(star < 0 ? 0 : star)
{
    setText(kGroup, context.format(kGroupText, {galaxy::starView(image, m_star).name}));
}

bool CGalaxy_SplinterColony::eligible(int orbit) const { return galaxy::splinterEligible(m_image, m_star, orbit); }

void CGalaxy_SplinterColony::drawRow(QPainter& painter, const QRect& row, int orbit, bool selected) const
{
    const ui::Context& ctx = context();
    rows::fillRow(painter, row, selected);
    painter.setFont(rows::rowFont(painter.font()));
    // Selected rows draw their orbit, kind and free-use texts in blue; the red texts stay red.
    const QColor text = selected ? kSelectedTextColour : rows::kTextColour;
    const int x = row.x();
    const int top = row.y() + 4;
    const int height = row.height() - 4;
    const auto draw = [&](int left, int right, const QColor& colour, const QString& s) {
        painter.setPen(colour);
        painter.drawText(QRect(left, top, right - left, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    };
    // The orbit number goes in the narrow first column, from x + 3 to x + 20.
    draw(x + 3, x + kKindColumn, text, ctx.format(kOrbitText, {std::int64_t{orbit}}));
    painter.setPen(rows::kTextColour);
    painter.drawLine(x + kDivider, row.y(), x + kDivider, row.bottom());

    const galaxy::OrbitRow r = galaxy::orbitRow(m_image, m_star, orbit);
    if (const int kind = kindText(r.content); kind >= 0)
        draw(x + kKindColumn, x + kDivider - 2, text, ctx.text(kind));
    const int right = row.right();
    // Anything but a planet gets the no-planet text in red and no use.
    if (r.content != galaxy::OrbitRow::Content::Planet) {
        draw(x + kUseColumn, right, kTakenColour, ctx.text(kNoPlanetText));
        return;
    }
    switch (r.use) {
    case galaxy::OrbitRow::Use::Splinter:
        draw(x + kUseColumn, right, text, ctx.text(kSplinterText));
        break;
    case galaxy::OrbitRow::Use::Colony:
        draw(x + kUseColumn, right, kTakenColour, ctx.format(kColonyText, {r.owner}));
        break;
    case galaxy::OrbitRow::Use::Outpost:
        draw(x + kUseColumn, right, kTakenColour, ctx.format(kOutpostText, {r.owner}));
        break;
    // A planet with no use leaves the use column empty.
    case galaxy::OrbitRow::Use::None:
        break;
    }
}

} // namespace kesr
