/*
 * Shows and edits the current ship's design turn, its derived year, its computer player's mission
 * and its just-completed mark. load() redraws everything from ships::miscValues on creation,
 * reload, follow and every refresh. Edits go through edit() or commitTyped, keyed by control and
 * ship.
 */
#include "pages/ships/CShips_Misc.h"

#include <string>

#include "pages/ships/CShips.h"
#include "ships/ShipMisc.h"
#include "ships/ShipOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kTitleText = 683; // "Sonstiges: %s"
constexpr int kYearText = 841;  // ". Runde ( Jahr: %i.%i )"

} // namespace

CShips_Misc::CShips_Misc(ui::Page& page)
    : ui::Companion(page, kTemplate, ui::Beside::RightTop)
{
    load();
}

void CShips_Misc::reload() { load(); }

void CShips_Misc::follow(int) { load(); }

void CShips_Misc::refresh(const ui::Changes&) { load(); }

void CShips_Misc::load()
{
    const ui::Context& ctx = context();
    const int s = record();
    const bool has = ships::isListed(image(), s);
    setTitle(ctx.format(kTitleText, {has ? ships::row(image(), s).name : std::string()}));
    const ships::MiscValues v = ships::miscValues(image(), s);
    // The year is read-only text built from the year and its tenth, and it is empty for an
    // unlisted ship.
    setText(kYear, has ? ctx.format(kYearText, {std::int64_t{v.year}, std::int64_t{v.tenth}}) : QString());
    if (!keepsText(kTurn))
        setText(kTurn, has ? QString::number(v.turn) : QString());
    if (!keepsText(kMission))
        setText(kMission, has ? QString::number(v.aiMission) : QString());
    // An unlisted ship shows the mark unticked, and it is disabled below.
    setChecked(kJustCompleted, has && v.justCompleted);
    for (const int id : {kTurn, kMission, kJustCompleted})
        setItemEnabled(id, has);
}

void CShips_Misc::onClick(int id)
{
    const int s = record();
    if (id == kOk) {
        dismiss();
    } else if (id == kJustCompleted && ships::isListed(image(), s)) {
        // The click toggles the stored mark. It is done only for a listed ship.
        edit(EditKey::action(id, s), [&](SaveImage& image) { return ships::toggleJustCompleted(image, s); });
    }
}

void CShips_Misc::commitField(int id)
{
    const int s = record();
    // Only the turn and mission fields are committed, and only for a listed ship.
    if ((id != kTurn && id != kMission) || !ships::isListed(image(), s))
        return;
    ui::commitTyped(*this, id, EditKey::field(id, s), [&](SaveImage& image, const std::string& typed) {
        return id == kTurn ? ships::commitDesignTurn(image, s, typed) : ships::commitAiMission(image, s, typed);
    });
}

} // namespace kesr
