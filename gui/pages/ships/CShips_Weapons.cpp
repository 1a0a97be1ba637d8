/*
 * Shows the current ship's weapon slots and special systems below the ships page. Each slot has a
 * text line, an arc line and an adjust button that opens the weapon editor on that slot. Each
 * special list offers "none" plus every system, and choosing one edits the record through
 * chooseSpecial. Mouse movement over a control shows its modifications and description. m_hovered
 * holds the last control hovered, so load can show that hover text again after a redraw; -2 means
 * none.
 */
#include "pages/ships/CShips_Weapons.h"

#include <array>
#include <string>
#include <vector>

#include "core/Format.h"
#include "core/TextIds.h"
#include "pages/ships/CShips.h"
#include "pages/ships/CShips_WeaponEditor.h"
#include "ships/ShipOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kTitleText = 689;          // "Waffen: %s"
constexpr int kSlotText = 929;           // "%COUNT% %WEAPON%"
constexpr int kSlotWithAmmunition = 930; // "%COUNT% %WEAPON% [%MUNITION%]"
constexpr int kNoArcText = 931;
constexpr int kArcNames = 932;
constexpr int kNoSpecialText = 937; // then 938..975 for systems 1..38
constexpr int kWeaponNames = 976;   // "Keine Waffen", then weapons 1..45
constexpr int kJoinText = 1022;     // "%s, %s"
constexpr int kNoneText = 1023;
constexpr int kModificationsText = 692;   // "Modifikationen: %s"
constexpr int kWeaponDescriptions = 1038; // weapons 0..39
constexpr int kDescribedWeapons = 40;
constexpr int kSpecialDescriptions = 1078;

// Maps an id in any of the three per-slot ranges to its slot. For example, kFirstArc + 2 gives 2;
// any other id gives -1.
int slotOf(int id)
{
    for (const int first : {CShips_Weapons::kFirstWeapon, CShips_Weapons::kFirstArc, CShips_Weapons::kFirstAdjust})
        if (id >= first && id < first + ships::kWeaponSlots)
            return id - first;
    return -1;
}

} // namespace

CShips_Weapons::CShips_Weapons(ui::Page& page)
    : ui::Companion(page, kTemplate, ui::Beside::Below)
{
    // Each special list gets kSpecialSystems + 1 rows, where row b carries data b and row 0 is the
    // no-special text.
    for (int k = 0; k < ships::kSpecialLists; ++k)
        for (int b = 0; b <= ships::kSpecialSystems; ++b)
            addRow(kFirstSpecial + k, context().text(kNoSpecialText + b), b);
    load();
}

bool CShips_Weapons::hasShip() const { return ships::isListed(image(), record()); }

void CShips_Weapons::reload() { load(); }

void CShips_Weapons::dismiss()
{
    // The weapon editor, if one is found, is closed together with this dialog.
    if (auto* editor = page().findCompanion<CShips_WeaponEditor>())
        editor->dismiss();
    Companion::dismiss();
}

void CShips_Weapons::follow(int) { load(); }

void CShips_Weapons::refresh(const ui::Changes&) { load(); }

void CShips_Weapons::load()
{
    const ui::Context& ctx = context();
    const bool has = hasShip();
    const int s = record();
    setTitle(ctx.format(kTitleText, {has ? ships::row(image(), s).name : std::string()}));
    for (int k = 0; k < ships::kWeaponSlots; ++k) {
        const ships::WeaponRow w = ships::weaponRow(image(), s, k);
        const std::string name = ctx.texts().text(textFor(kWeaponNames, ships::kWeapons, w.weapon, kNoArcText));
        // A slot with ammunition above zero uses the format with the munition count. A failed
        // format gives an empty line.
        const std::optional<std::string> line = w.ammunition > 0
            ? formatPlaceholders(ctx.texts().text(kSlotWithAmmunition), "COUNT=int;WEAPON=string;MUNITION=int",
                {std::int64_t{w.count}, name, std::int64_t{w.ammunition}})
            : formatPlaceholders(ctx.texts().text(kSlotText), "COUNT=int;WEAPON=string", {std::int64_t{w.count}, name});
        setText(kFirstWeapon + k, has ? ui::fromCp1252(line.value_or(std::string())) : QString());
        // A negative arc shows the no-arc text.
        setText(kFirstArc + k, has ? ctx.text(w.arc >= 0 ? kArcNames + w.arc : kNoArcText) : QString());
        // Weapon 0 means an empty slot, so its text and arc are disabled. The adjust button stays
        // usable.
        setItemEnabled(kFirstWeapon + k, has && w.weapon > 0);
        setItemEnabled(kFirstArc + k, has && w.weapon > 0);
        setItemEnabled(kFirstAdjust + k, has);
    }
    const std::array<int, ships::kSpecialLists> specials = ships::specialList(image(), s);
    for (int k = 0; k < ships::kSpecialLists; ++k) {
        setItemEnabled(kFirstSpecial + k, has);
        setCurrentRow(kFirstSpecial + k, has ? findRow(kFirstSpecial + k, specials[static_cast<std::size_t>(k)]) : -1);
    }
    // Redraws the hover text for the control last hovered, since the ship or slot may have
    // changed.
    if (m_hovered != -2)
        showHover(m_hovered);
}

void CShips_Weapons::onClick(int id)
{
    if (id == kOk) {
        dismiss();
        return;
    }
    // Only the adjust buttons open the editor, and only for a listed ship.
    const int slot = id >= kFirstAdjust && id < kFirstAdjust + ships::kWeaponSlots ? id - kFirstAdjust : -1;
    if (slot >= 0 && hasShip())
        page().companion<CShips_WeaponEditor>().openSlot(slot);
}

void CShips_Weapons::onSelect(int id)
{
    const int list = id - kFirstSpecial;
    const int row = currentRow(id);
    if (list < 0 || list >= ships::kSpecialLists || row < 0 || !hasShip())
        return;
    const int s = record();
    const int system = static_cast<int>(rowData(id, row));
    // chooseSpecial returns a list index to focus, or a negative value. The focus is set after
    // load, so the lists show the new state.
    const int shown
        = edit(EditKey::action(id, s), [&](SaveImage& image) { return ships::chooseSpecial(image, s, list, system); });
    load();
    if (shown >= 0)
        item(kFirstSpecial + shown)->setFocus();
}

bool CShips_Weapons::onInput(const ui::InputEvent& input)
{
    // Hover text is redrawn only when the mouse moves onto a different control. The event is not
    // consumed.
    if (input.kind == ui::InputEvent::Kind::MouseMove && input.control != m_hovered) {
        m_hovered = input.control;
        showHover(input.control);
    }
    return false;
}

// Slot controls show the slot's modifications and weapon description. A special list shows the
// description of its chosen system with no modifications, and any other control clears the
// description.
void CShips_Weapons::showHover(int id)
{
    const ui::Context& ctx = context();
    const int s = record();
    const int slot = slotOf(id);
    if (slot >= 0 && hasShip()) {
        const ships::WeaponRow w = ships::weaponRow(image(), s, slot);
        std::string joined;
        for (const int text : ships::modificationAbbreviations(w.modifications)) {
            const std::string part = ctx.texts().text(text);
            // Abbreviations are joined left to right. For example, parts A, B and C give "A, B"
            // and then "A, B, C".
            joined = joined.empty() ? part : ui::toCp1252(ctx.format(kJoinText, {joined, part}));
        }
        if (joined.empty())
            joined = ctx.texts().text(kNoneText);
        setText(kModifications, ctx.format(kModificationsText, {joined}));
        setText(kDescription, ctx.text(textFor(kWeaponDescriptions, kDescribedWeapons, w.weapon, kWeaponDescriptions)));
        return;
    }
    setText(kModifications, ctx.format(kModificationsText, {ctx.texts().text(kNoneText)}));
    const int list = id - kFirstSpecial;
    if (list >= 0 && list < ships::kSpecialLists && hasShip()) {
        // The chosen system b picks the text kSpecialDescriptions + b.
        const int b = ships::specialList(image(), s)[static_cast<std::size_t>(list)];
        setText(kDescription, ctx.text(kSpecialDescriptions + b));
        return;
    }
    setText(kDescription, QString());
}

} // namespace kesr
