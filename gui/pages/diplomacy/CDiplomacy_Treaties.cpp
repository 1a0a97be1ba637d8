#include "pages/diplomacy/CDiplomacy_Treaties.h"

#include <algorithm>
#include <string>

#include <QRect>
#include <QScreen>

#include "core/TextIds.h"
#include "civilizations/CivilizationOps.h"
#include "pages/diplomacy/CDiplomacy.h"
#include "diplomacy/DiplomacyOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace dip = diplomacy;

namespace {

constexpr int kTitleText = 4356;       // "Verträge zwischen %s und %s": the two civilizations
constexpr int kCreditsUnitText = 2166; // "MC" for an amount the civilization pays
constexpr int kPointsUnitText = 2167;  // "FP" for research points it receives
constexpr int kStatusEntries = 2236;   // nothing .. war

// The treaty controls, enabled only while a pair is shown.
constexpr int kPairControls[] = {
    CDiplomacy_Treaties::kStatus,
    CDiplomacy_Treaties::kTributeFive,
    CDiplomacy_Treaties::kTributeTen,
    CDiplomacy_Treaties::kResearch,
    CDiplomacy_Treaties::kResearchAmount,
    CDiplomacy_Treaties::kTrade,
    CDiplomacy_Treaties::kTradeAmount,
    CDiplomacy_Treaties::kResearchMirror,
    CDiplomacy_Treaties::kTradeMirror,
};

} // namespace

CDiplomacy_Treaties::CDiplomacy_Treaties(ui::Page& page)
    : ui::Companion(page, kTemplate)
{
    for (int s = 0; s < dip::kTreatyStatuses; ++s)
        addRow(kStatus, context().text(kStatusEntries + s), s);
    load(true);
}

bool CDiplomacy_Treaties::hasPair() const { return dip::isPair(image(), player(), m_other); }

EditKey CDiplomacy_Treaties::key(int control, bool field) const
{
    // Keystrokes merge per field and pair.
    const int pair = player() * dip::kMaxPlayers + m_other;
    return field ? EditKey::field(control, pair) : EditKey::action(control, pair);
}

void CDiplomacy_Treaties::open(int other)
{
    // A field still being typed belongs to the pair shown so far.
    commitPending();
    m_other = other;
    load(true);
    if (!m_placed) {
        // Right of the page, level with its top, else where it hides least of the
        // page's rows and buttons; or where the user last moved it.
        showBeside(ui::Beside::RightTop);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void CDiplomacy_Treaties::follow(int record)
{
    // A civilization has no treaties with itself: the dialog goes away when the
    // page selects the civilization it shows as the other.
    if (record == m_other)
        hide();
    load(true);
}

void CDiplomacy_Treaties::refresh(const ui::Changes& changes) { load(changes.restored); }

void CDiplomacy_Treaties::load(bool amounts)
{
    const bool pair = hasPair();
    for (const int id : kPairControls)
        setItemEnabled(id, pair);
    if (!pair) {
        setTitle(QString());
        setCurrentRow(kStatus, -1);
        for (const int id : {kTributeFive, kTributeTen, kResearch, kTrade})
            setChecked(id, false);
        if (amounts) {
            setText(kResearchAmount, QString());
            setText(kTradeAmount, QString());
        }
        return;
    }
    setTitle(context().format(kTitleText,
        {civilizations::profile(image(), player()).civilizationName,
            civilizations::profile(image(), m_other).civilizationName}));

    const dip::Treaties t = dip::treaties(image(), player(), m_other);
    setCurrentRow(kStatus, textFor(0, dip::kTreatyStatuses, t.status, -1));
    setChecked(kTributeFive, t.tribute == static_cast<int>(dip::Tribute::FivePercent));
    setChecked(kTributeTen, t.tribute == static_cast<int>(dip::Tribute::TenPercent));
    setChecked(kResearch, t.research);
    setChecked(kTrade, t.trade);
    setText(kResearchUnit, context().text(t.researchAmount < 0 ? kCreditsUnitText : kPointsUnitText));
    // The amounts are refilled for a new pair only: a committed field keeps what was typed.
    if (amounts) {
        setText(kResearchAmount, QString::number(t.researchAmount));
        setText(kTradeAmount, QString::number(t.tradeAmount));
    }
}

void CDiplomacy_Treaties::onClick(int id)
{
    if (id == kOk) {
        commitPending();
        hide();
        return;
    }
    if (!hasPair())
        return;
    const int p = player();
    const int o = m_other;
    switch (id) {
    case kTributeFive:
        edit(key(id, false), [&](SaveImage& image) { dip::toggleTribute(image, p, o, dip::Tribute::FivePercent); });
        break;
    case kTributeTen:
        edit(key(id, false), [&](SaveImage& image) { dip::toggleTribute(image, p, o, dip::Tribute::TenPercent); });
        break;
    case kResearch:
        edit(key(id, false), [&](SaveImage& image) { dip::toggleResearchTreaty(image, p, o); });
        break;
    case kTrade:
        edit(key(id, false), [&](SaveImage& image) { dip::toggleTradeTreaty(image, p, o); });
        break;
    default:
        return;
    }
    // The boxes show what is stored, whichever box was clicked.
    load(false);
}

void CDiplomacy_Treaties::onSelect(int id)
{
    const int row = currentRow(id);
    if (id != kStatus || row < 0 || !hasPair())
        return;
    const int p = player();
    const int o = m_other;
    edit(key(id, false), [&](SaveImage& image) { dip::setTreatyStatus(image, p, o, row); });
}

void CDiplomacy_Treaties::commitField(int id)
{
    if (!hasPair() || (id != kResearchAmount && id != kTradeAmount))
        return;
    const int p = player();
    const int o = m_other;
    const dip::Amount amount = id == kResearchAmount ? dip::Amount::Research : dip::Amount::Trade;
    const bool mirror = checked(id == kResearchAmount ? kResearchMirror : kTradeMirror);
    ui::commitTyped(*this, id, key(id, true), [&](SaveImage& image, const std::string& typed) {
        return dip::commitAmount(image, p, o, amount, typed, mirror);
    });
    load(false);
}

} // namespace kesr
