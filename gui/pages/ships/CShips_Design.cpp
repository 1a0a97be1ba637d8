/*
 * Builds the ship-properties companion beside the ships page. The constructor fills every choice
 * list once: type, the five design parts, owner and builder (civilization profiles first, then the
 * non-player owners), crew level and commander. load() selects the rows that match the current
 * record, and onSelect and commitField write the user's choices back through edit(), keyed by
 * control and ship. Commander rows have no text and are painted by drawCommander from
 * m_commanders, which fillCommanders re-reads on each load. Crew names depend on the ship's crew
 * bonus, so m_bonus and m_crewFilled decide when the crew list must be rebuilt.
 */
#include "pages/ships/CShips_Design.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

#include "core/Format.h"
#include "core/TextIds.h"
#include "civilizations/CivilizationOps.h"
#include "pages/ships/CShips.h"
#include "ui/Context.h"
#include "ui/Texts.h"
#include "ui/RowStyle.h"

namespace kesr {

namespace {

constexpr int kTitleText = 639;      // "Eigenschaften: %s"
constexpr int kOwnerEntryText = 767; // "%s, %s"
constexpr int kOwnerNames = 768;     // "Antaraner" .. "Hydra"
constexpr int kBuilderEntryText = 816;
constexpr int kBuilderNames = 817;
constexpr int kNonPlayerOwners = 7;
constexpr int kHullNames = 778;
constexpr int kDriveNames = 784;
constexpr int kArmourNames = 791;
constexpr int kShieldNames = 798;
constexpr int kComputerNames = 804;
constexpr int kTypeNames = 810;
constexpr int kTypes = 5;
constexpr int kCommanderText = 824; // "%s, %s": name and title
constexpr int kEmployerText = 825;  // "(%s)"
constexpr int kFreeText = 815;      // "( - frei - )"
constexpr int kNoCommanderText = 826;
constexpr int kCrewNames = 827; // "Rekruten" .. "Ultra-Elite"

// A commander's second line shows its employer in the first colour and the free text in the
// second.
const QColor kEmployedColour(0, 0, 255);
const QColor kFreeColour(255, 0, 0);
// The second line of a commander row is drawn this far below the first: the first line is 15 high
// at y+1, so the second starts at y+18.
constexpr int kSecondLine = 17;

// Ties each design-part list to its part and first name text, so the constructor and onSelect
// handle all five lists in one loop.
struct DesignList {
    int control;
    ships::Design design;
    int firstText;
};
constexpr DesignList kDesignLists[] = {
    {CShips_Design::kHull, ships::Design::Hull, kHullNames},
    {CShips_Design::kDrive, ships::Design::Drive, kDriveNames},
    {CShips_Design::kArmour, ships::Design::Armour, kArmourNames},
    {CShips_Design::kShield, ships::Design::Shield, kShieldNames},
    {CShips_Design::kComputer, ships::Design::Computer, kComputerNames},
};

} // namespace

CShips_Design::CShips_Design(ui::Page& page)
    : ui::Companion(page, kTemplate, ui::Beside::RightTop)
{
    const ui::Context& ctx = context();
    // Type rows carry data t, so the row index equals the stored type.
    for (int t = 0; t < kTypes; ++t)
        addRow(kType, ctx.text(kTypeNames + t), t);
    // Each part list gets designEntries(part) rows, and the text of row v is firstText + v.
    for (const DesignList& list : kDesignLists)
        for (int v = 0; v < ships::designEntries(list.design); ++v)
            addRow(list.control, ctx.text(list.firstText + v), v);
    // Owner and builder lists get the same row order: n player civilizations, then the seven
    // non-player owners. This lets ownerPosition and ownerFromPosition convert between stored
    // owner and row for both lists. For example, with n = 5, row 5 is the first non-player owner
    // and carries data 8.
    const int n = ships::civilizations(image());
    for (int p = 0; p < n; ++p) {
        const civilizations::Profile profile = civilizations::profile(image(), p);
        addRow(kOwner, ctx.format(kOwnerEntryText, {profile.leaderName, profile.civilizationName}), p);
        addRow(kBuilder, ctx.format(kBuilderEntryText, {profile.leaderName, profile.civilizationName}), p);
    }
    for (int o = 0; o < kNonPlayerOwners; ++o) {
        addRow(kOwner, ctx.text(kOwnerNames + o), 8 + o);
        addRow(kBuilder, ctx.text(kBuilderNames + o), 8 + o);
    }
    // Commander rows are added with empty text, so this painter draws them.
    setRowPainter(kCommander, [this](QPainter& painter, const QRect& row, int index, ui::RowState state) {
        drawCommander(painter, row, index, state.selected);
    });
    // Auto-hire starts ticked. It is read in onSelect when a commander is chosen.
    setChecked(kAutoHire, true);
    // The bonus flag is read before fillCrew so that the first crew list starts at the right name.
    m_bonus = ships::crewBonus(image(), record());
    fillCrew();
    fillCommanders();
}

bool CShips_Design::hasShip() const { return ships::isListed(image(), record()); }

void CShips_Design::reload() { load(true); }

void CShips_Design::follow(int) { load(true); }

// Lists are reselected on every refresh. Text fields are rewritten only on undo, on a change from
// outside any control (source < 0), or from OK.
void CShips_Design::refresh(const ui::Changes& changes)
{
    // The control being typed in keeps its text; undo shows every field anew.
    load(changes.restored || changes.source < 0 || changes.source == kOk);
}

void CShips_Design::fillCrew()
{
    clearRows(kCrew);
    // With the bonus, names start one entry later. For example, position 0 then shows text
    // kCrewNames + 1 instead of kCrewNames.
    const int first = kCrewNames + (m_bonus ? 1 : 0);
    for (int p = 0; p < ships::kCrewPositions; ++p)
        addRow(kCrew, context().text(first + p), p);
    // Marks the list as built, so load rebuilds it only when the bonus flag differs.
    m_crewFilled = true;
}

void CShips_Design::fillCommanders()
{
    // The commander list is read anew, and each row's data is its leader. load finds the selected
    // row through that data.
    m_commanders = ships::commanderList(image());
    clearRows(kCommander);
    for (const ships::CommanderEntry& e : m_commanders)
        addRow(kCommander, QString(), e.leader);
}

void CShips_Design::load(bool fields)
{
    const bool has = hasShip();
    // With no listed ship every editable control is disabled, and the title gets an empty name.
    // Nothing else is touched.
    for (const int id : {kName, kType, kHull, kDrive, kArmour, kShield, kComputer, kOwner, kBuilder, kCommander, kCrew,
             kExperience, kPicture, kBuildCost})
        setItemEnabled(id, has);
    if (!has) {
        setTitle(context().format(kTitleText, {std::string()}));
        return;
    }
    const int s = record();
    const bool bonus = ships::crewBonus(image(), s);
    if (bonus != m_bonus || !m_crewFilled) {
        m_bonus = bonus;
        fillCrew();
    }
    // Commanders are refilled on each load, so their names and employers follow the saved image.
    fillCommanders();
    const ships::Row row = ships::row(image(), s);
    const ships::ShipDesign d = ships::design(image(), s);
    const int n = ships::civilizations(image());
    // Turns the stored owner into a row position; n is needed because non-player owners follow the
    // n player rows.
    setCurrentRow(kOwner, ships::ownerPosition(d.owner, n));
    setCurrentRow(kBuilder, ships::ownerPosition(d.builder, n));
    setCurrentRow(kCommander, findRow(kCommander, d.commander));
    setCurrentRow(kCrew, ships::crewPosition(image(), s));
    // The stored value picks the row, with -1 given as the fallback.
    setCurrentRow(kType, textFor(0, kTypes, d.type, -1));
    setCurrentRow(kHull, textFor(0, ships::designEntries(ships::Design::Hull), d.hull, -1));
    setCurrentRow(kDrive, textFor(0, ships::designEntries(ships::Design::Drive), d.drive, -1));
    setCurrentRow(kArmour, textFor(0, ships::designEntries(ships::Design::Armour), d.armour, -1));
    setCurrentRow(kShield, textFor(0, ships::designEntries(ships::Design::Shield), d.shield, -1));
    setCurrentRow(kComputer, textFor(0, ships::designEntries(ships::Design::Computer), d.computer, -1));
    // Text fields are written only when asked. keepsText spares a field the user is still typing
    // in.
    if (fields) {
        if (!keepsText(kName))
            setText(kName, ui::fromCp1252(row.name));
        if (!keepsText(kExperience))
            setText(kExperience, QString::number(d.experience));
        if (!keepsText(kPicture))
            setText(kPicture, QString::number(d.picture));
        if (!keepsText(kBuildCost))
            setText(kBuildCost, QString::number(d.buildCost));
    }
    showHint();
    setTitle(context().format(kTitleText, {row.name}));
}

// Fills the picture hint from the model. With no hint the field is cleared, otherwise the hint's
// arguments are copied into placeholder values and formatted.
void CShips_Design::showHint()
{
    const std::optional<ships::PictureHint> hint = ships::pictureHint(image(), record());
    if (!hint) {
        setText(kPictureHint, QString());
        return;
    }
    std::vector<PlaceholderValue> args(hint->args.begin(), hint->args.end());
    setText(kPictureHint, context().format(hint->text, args));
}

void CShips_Design::onClick(int id)
{
    if (id == kOk)
        dismiss();
}

void CShips_Design::onSelect(int id)
{
    // A row of -1 means nothing is selected, and the choice is ignored.
    const int row = currentRow(id);
    if (!hasShip() || row < 0)
        return;
    const int s = record();
    const EditKey key = EditKey::action(id, s);
    const int n = ships::civilizations(image());
    switch (id) {
    case kType:
        edit(key, [&](SaveImage& image) { ships::setShipType(image, s, row); });
        break;
    case kOwner: {
        // The inverse of ownerPosition, so a row past the n players maps back to a non-player
        // owner.
        const int owner = ships::ownerFromPosition(row, n);
        edit(key, [&](SaveImage& image) { ships::setOwner(image, s, owner); });
        break;
    }
    case kBuilder: {
        const int builder = ships::ownerFromPosition(row, n);
        edit(key, [&](SaveImage& image) { ships::setBuilder(image, s, builder); });
        break;
    }
    case kCommander: {
        const int leader = static_cast<int>(rowData(kCommander, row));
        // The auto-hire box is read when the choice is made and passed to setCommander.
        const bool hire = checked(kAutoHire);
        edit(key, [&](SaveImage& image) { return ships::setCommander(image, s, leader, hire); });
        break;
    }
    case kCrew:
        edit(key, [&](SaveImage& image) { ships::chooseCrew(image, s, row); });
        // The experience field is rewritten from the record right after the crew choice, even
        // while text is typed in it.
        setText(kExperience, QString::number(ships::design(image(), s).experience));
        break;
    default:
        // The remaining ids are the part lists; the one whose control matches gets setDesign with
        // its part and the chosen row.
        for (const DesignList& list : kDesignLists) {
            if (list.control == id) {
                edit(key, [&](SaveImage& image) { ships::setDesign(image, s, list.design, row); });
            }
        }
        break;
    }
}

void CShips_Design::commitField(int id)
{
    if (!hasShip())
        return;
    const int s = record();
    // The typed text is converted to Cp1252 before the switch, because the name is stored in that
    // encoding.
    const std::string typed = ui::toCp1252(text(id));
    const EditKey key = EditKey::field(id, s);
    // Wraps commitTyped for the three number fields, so each only names which number it commits.
    auto number = [&](ships::Number which) {
        return ui::commitTyped(*this, id, key, [&](SaveImage& image, const std::string& entered) {
            return ships::commitNumber(image, s, which, entered);
        });
    };
    switch (id) {
    case kName:
        edit(key, [&](SaveImage& image) { ships::commitName(image, s, typed); });
        // The title is rebuilt from the name as stored, not as typed.
        setTitle(context().format(kTitleText, {ships::row(image(), s).name}));
        break;
    case kExperience:
        // The crew list keeps showing the stored level: experience does not change it.
        number(ships::Number::Experience);
        break;
    case kPicture:
        number(ships::Number::Picture);
        break;
    case kBuildCost:
        number(ships::Number::BuildCost);
        break;
    default:
        // Any other control has nothing to commit.
        return;
    }
}

void CShips_Design::drawCommander(QPainter& painter, const QRect& row, int index, bool selected) const
{
    // The background is filled first, so rows past m_commanders still show their selection state.
    rows::fillRow(painter, row, selected);
    if (index < 0 || index >= static_cast<int>(m_commanders.size()))
        return;
    const ships::CommanderEntry& e = m_commanders[static_cast<std::size_t>(index)];
    painter.setFont(rows::rowFont(painter.font()));
    painter.setPen(rows::kTextColour);
    const QRect first(row.x() + 4, row.y() + 1, row.width() - 8, 15);
    // An entry with a negative leader stands for no commander and gets one line of text.
    if (e.leader < 0) {
        painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, context().text(kNoCommanderText));
        return;
    }
    painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, context().format(kCommanderText, {e.name, e.title}));
    const QRect second = first.translated(0, kSecondLine);
    // A non-negative employer is a civilization index whose name is shown. Otherwise the commander
    // is shown as free.
    if (e.employer >= 0) {
        painter.setPen(kEmployedColour);
        painter.drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
            context().format(kEmployerText, {civilizations::profile(image(), e.employer).civilizationName}));
    } else {
        painter.setPen(kFreeColour);
        painter.drawText(second, Qt::AlignLeft | Qt::AlignVCenter, context().text(kFreeText));
    }
}

} // namespace kesr
