#pragma once

#include <string>
#include <vector>

#include "civilizations/Abilities.h"
#include "ui/Page.h"

namespace kesr {

// The abilities of one civilization: graded abilities, government and special
// abilities, each with its point cost, within the civilization's points. It runs
// as a child of the page that opened it (Page::runChild) and writes the record
// only when the user stores, as one step of that page.
class CCivilizations_Abilities : public ui::Window {
    Q_OBJECT
public:
    static constexpr int kTemplate = 162;

    // Control ids of the template (the option controls are in tables of the .cpp).
    static constexpr int kFreeMode = 1230;
    static constexpr int kClear = 1263;
    static constexpr int kStore = 1282;
    static constexpr int kCancel = 1283;
    static constexpr int kDescription = 1284;
    static constexpr int kPicks = 1291;
    static constexpr int kPercent = 1375;
    static constexpr int kStandard = 1376;
    static constexpr int kFarmingHalf = 1411;
    static constexpr int kMoneyHalf = 1412;

    // The ability controls: the check box (or radio button) of each option, its
    // label and cost (none for a custom value), and the custom edit of each group.
    static int buttonOf(int option);
    static int labelOf(int option);
    static int costOf(int option);
    static int customEditOf(int group);

    // `page` runs the dialog and records the store as a step named by its control
    // `openedBy`; `player` is the civilization edited.
    CCivilizations_Abilities(ui::Page& page, int player, int openedBy, QWidget* parent = nullptr);

    const civilizations::AbilitySelection& selection() const { return m_selection; }
    // The clock that seeds the technology pick of "Unkreativ".
    void setClock(civilizations::Clock clock) { m_clock = std::move(clock); }

protected:
    void onClick(int id) override;
    bool interceptClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;
    void commitField(int id) override;

private:
    void loadDescriptions();
    void showSelection();
    void showCustomValues();
    void showHalf(int group);
    void showDescription(int index);
    int optionAt(int control) const;
    void store();
    void finishWith(int code);

    ui::Page& m_page;
    int m_player;
    int m_openedBy;
    civilizations::AbilitySelection m_selection;
    civilizations::Clock m_clock = civilizations::clockSeconds;
    std::vector<std::string> m_descriptions;
    int m_shownDescription = -1;
    bool m_done = false;
};

} // namespace kesr
