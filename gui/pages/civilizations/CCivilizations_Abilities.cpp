/*
 * Maps each ability option to its controls through parallel tables, and runs the abilities dialog
 * for one player. The constructor loads the player's AbilitySelection from the page's image,
 * writes costs, custom values and the selection into the controls, then centres itself over the
 * page. Clicks and edits change only m_selection through civilizations functions and then redraw
 * through showSelection or showHalf. Hovering shows the description of the option under the mouse.
 * Only store writes to the image, as one edit of the page; store and cancel both end the loop, and
 * after that interceptClick swallows every click.
 */
#include "pages/civilizations/CCivilizations_Abilities.h"

#include <array>
#include <utility>

#include <QRect>

#include "core/Descriptions.h"
#include "core/LanguageTable.h"
#include "core/ProgramPaths.h"
#include "civilizations/CivilizationOps.h"
#include "ui/Context.h"
#include "ui/Texts.h"

namespace kesr {

namespace {

constexpr int kTitleText = 1326;
constexpr int kPicksText = 1524;       // "%i"
constexpr int kPercentText = 1525;     // "%i%%"
constexpr int kDescriptionPath = 1526; // "%sKesr_DescGer.lng"
constexpr int kDescriptionMissing = 1527;
constexpr int kFarmingHalfText = 1437; // "x1/2 = %2.1f Nahrung"
constexpr int kMoneyHalfText = 1438;   // "x1/2 = %2.1f MC"
// Graded groups whose custom value also gets a halved figure, shown by showHalf.
constexpr int kFarmingGroup = 1;
constexpr int kMoneyGroup = 4;
constexpr int kClosed = 1; // the code of the dialog's loop

// clang-format off
// Controls of the 66 options in option order.
constexpr std::array<int, civilizations::kAbilityOptions> kButtons = {
    1231, 1232, 1233, 1360, 1234, 1235, 1236, 1358, 1237, 1238, 1239, 1361, 1240, 1241, 1242, 1362,
    1243, 1244, 1245, 1359, 1246, 1247, 1248, 1364, 1249, 1250, 1251, 1363, 1252, 1253, 1254, 1365,
    1255, 1256, 1257, 1366,
    1258, 1357, 1259, 1368, 1260, 1370, 1264, 1372,
    1265, 1266, 1267, 1268, 1269, 1270, 1271, 1272, 1273, 1274, 1275, 1276, 1277, 1278, 1279, 1280, 1281,
    1285, 1286, 1287, 1288, 1355,
};

// Labels and cost statics; 0 for a custom option, which has neither.
constexpr std::array<int, civilizations::kAbilityOptions> kLabels = {
    1303, 1304, 1305, 0, 1306, 1307, 1308, 0, 1309, 1310, 1311, 0, 1312, 1313, 1314, 0,
    1315, 1316, 1317, 0, 1318, 1319, 1320, 0, 1321, 1322, 1323, 0, 1324, 1325, 1326, 0,
    1327, 1328, 1329, 0,
    1330, 1367, 1331, 1369, 1332, 1371, 1333, 1373,
    1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341, 1342, 1343, 1344, 1345, 1346, 1347, 1348, 1349, 1350,
    1351, 1352, 1353, 1354, 1356,
};

// Entry i of kButtons, kLabels and kCosts all belong to option i, so the three tables must keep
// the same order.
constexpr std::array<int, civilizations::kAbilityOptions> kCosts = {
    11000, 11001, 11002, 0, 11003, 11004, 11005, 0, 11006, 11007, 11008, 0, 11009, 11010, 11011, 0,
    11012, 11013, 11014, 0, 11015, 11016, 11017, 0, 11018, 11019, 11020, 0, 11021, 11022, 11023, 0,
    11024, 11025, 11026, 0,
    11027, 11043, 11028, 11044, 11029, 11055, 11030, 11056,
    11031, 11032, 11033, 11034, 11035, 11036, 11037, 11038, 11039, 11040, 11041, 11045, 11046, 11047, 11048,
    11049, 11050, 11051, 11052, 11053, 11054, 11042,
};

// Indexed by group, not in id order, so customEditOf(0) is 1403 and customEditOf(1) is 1402.
constexpr std::array<int, civilizations::kGradedGroups> kCustomEdits = {1403, 1402, 1405, 1406, 1404, 1408, 1407, 1409, 1410};
// clang-format on

// The group-name labels 1292..1302 show the description of their group.
constexpr int kFirstGroupName = 1292;
constexpr int kGroupNames = 11;

} // namespace

// An option outside 0..kAbilityOptions-1 gives -1 instead of an out-of-range read.
int CCivilizations_Abilities::buttonOf(int option)
{
    return option >= 0 && option < civilizations::kAbilityOptions ? kButtons[static_cast<std::size_t>(option)] : -1;
}

// Also -1 where the table holds 0, a custom option without a label; callers test for >= 0 before
// using the id.
int CCivilizations_Abilities::labelOf(int option)
{
    return option >= 0 && option < civilizations::kAbilityOptions && kLabels[static_cast<std::size_t>(option)] != 0
        ? kLabels[static_cast<std::size_t>(option)]
        : -1;
}

// Same rule as labelOf: -1 for an option without a cost static.
int CCivilizations_Abilities::costOf(int option)
{
    return option >= 0 && option < civilizations::kAbilityOptions && kCosts[static_cast<std::size_t>(option)] != 0
        ? kCosts[static_cast<std::size_t>(option)]
        : -1;
}

int CCivilizations_Abilities::customEditOf(int group)
{
    return group >= 0 && group < civilizations::kGradedGroups ? kCustomEdits[static_cast<std::size_t>(group)] : -1;
}

// m_selection is loaded from the page's image in the initializer list, before the body's show
// functions read it.
CCivilizations_Abilities::CCivilizations_Abilities(ui::Page& page, int player, int openedBy, QWidget* parent)
    : ui::Window(page.context(), kTemplate, parent)
    , m_page(page)
    , m_player(player)
    , m_openedBy(openedBy)
    , m_selection(civilizations::loadAbilities(page.image(), player))
{
    setTitle(context().text(kTitleText));
    loadDescriptions();
    // The cost number comes from abilityOptions(), not from the image, and only options with a
    // cost static get one.
    for (int o = 0; o < civilizations::kAbilityOptions; ++o) {
        if (costOf(o) >= 0)
            setText(costOf(o), QString::number(civilizations::abilityOptions()[static_cast<std::size_t>(o)].cost));
    }
    // Custom values are written as text here because showSelection only enables or disables their
    // edits.
    showCustomValues();
    showSelection();
    // Description 0 stays shown until the mouse moves over an option.
    showDescription(0);
    // Over the page that opened it, where the page's own window was.
    const QRect pageFrame = page.frameGeometry();
    // Moves the dialog's centre onto the page frame's centre: a frame centred at (500,400) and a
    // 300x200 dialog, whose rect centre is (149,99), give a top left of (351,301).
    move(pageFrame.center() - rect().center());
}

void CCivilizations_Abilities::loadDescriptions()
{
    // Only the texts of the result are kept; descriptionIndex maps an option to an index into
    // them.
    m_descriptions = readPageDescriptions(m_page.state().paths, context().texts(), kDescriptionPath,
        kDescriptionMissing, civilizations::abilityDescriptionKeys())
                         .texts;
}

// Pushes the whole selection onto the controls: check mark and enabled state of every option, with
// its label and cost where it has them, the custom edits enabled only in free mode, then both
// counters.
void CCivilizations_Abilities::showSelection()
{
    const civilizations::AbilitySelection& s = m_selection;
    for (int o = 0; o < civilizations::kAbilityOptions; ++o) {
        const auto i = static_cast<std::size_t>(o);
        setChecked(buttonOf(o), s.selected[i]);
        setItemEnabled(buttonOf(o), s.enabled[i]);
        if (labelOf(o) >= 0)
            setItemEnabled(labelOf(o), s.enabled[i]);
        if (costOf(o) >= 0)
            setItemEnabled(costOf(o), s.enabled[i]);
    }
    for (int g = 0; g < civilizations::kGradedGroups; ++g)
        setItemEnabled(customEditOf(g), s.freeMode);
    setChecked(kFreeMode, s.freeMode);
    setText(kPicks, context().format(kPicksText, {std::int64_t{s.remaining()}}));
    // The percent is 100 plus 10 per remaining pick, so 3 remaining picks show 130 and none show
    // 100.
    setText(kPercent, context().format(kPercentText, {std::int64_t{10 * s.remaining() + 100}}));
}

void CCivilizations_Abilities::showCustomValues()
{
    for (int g = 0; g < civilizations::kGradedGroups; ++g)
        setText(customEditOf(g), QString::number(m_selection.custom[static_cast<std::size_t>(g)]));
    showHalf(kFarmingGroup);
    showHalf(kMoneyGroup);
}

void CCivilizations_Abilities::showHalf(int group)
{
    // Half of the group's custom value, e.g. 7 shows as 3.5; a group other than farming and money
    // shows nothing.
    const double half = 0.5 * m_selection.custom[static_cast<std::size_t>(group)];
    if (group == kFarmingGroup)
        setText(kFarmingHalf, context().format(kFarmingHalfText, {half}));
    else if (group == kMoneyGroup)
        setText(kMoneyHalf, context().format(kMoneyHalfText, {half}));
}

void CCivilizations_Abilities::showDescription(int index)
{
    // Indexes outside the loaded texts and the one already shown are skipped, so moving the mouse
    // over the same option doesn't rewrite the text.
    if (index < 0 || index >= static_cast<int>(m_descriptions.size()) || index == m_shownDescription)
        return;
    m_shownDescription = index;
    // Shown as it stands: a description is text, never a pattern.
    setText(kDescription, ui::fromCp1252(m_descriptions[static_cast<std::size_t>(index)]));
}

// A button, label or cost gives its own option; a group's custom edit, half text or name label
// gives the group's first option, kGradedPerGroup * group, so the money half maps to
// kGradedPerGroup * 4.
int CCivilizations_Abilities::optionAt(int control) const
{
    if (control < 0)
        return -1;
    for (int o = 0; o < civilizations::kAbilityOptions; ++o) {
        if (control == buttonOf(o) || control == labelOf(o) || control == costOf(o))
            return o;
    }
    for (int g = 0; g < civilizations::kGradedGroups; ++g) {
        if (control == customEditOf(g))
            return civilizations::kGradedPerGroup * g;
    }
    if (control == kFarmingHalf)
        return civilizations::kGradedPerGroup * kFarmingGroup;
    if (control == kMoneyHalf)
        return civilizations::kGradedPerGroup * kMoneyGroup;
    // Group names: the nine graded groups; the governments' and specials' headings show nothing new.
    if (control >= kFirstGroupName && control < kFirstGroupName + civilizations::kGradedGroups)
        return civilizations::kGradedPerGroup * (control - kFirstGroupName);
    return -1;
}

bool CCivilizations_Abilities::onInput(const ui::InputEvent& input)
{
    // Only mouse moves are looked at, and the function always returns false, leaving the event
    // unhandled here.
    if (input.kind == ui::InputEvent::Kind::MouseMove) {
        const int option = optionAt(input.control);
        if (option >= 0)
            showDescription(civilizations::descriptionIndex(option));
    }
    return false;
}

void CCivilizations_Abilities::onClick(int id)
{
    switch (id) {
    case kFreeMode:
        // Leaving free mode outside the limits is refused; the box keeps its mark.
        civilizations::setFreeMode(m_selection, checked(kFreeMode));
        showSelection();
        return;
    case kClear:
        // Clearing also writes 0 into every custom edit, since showSelection never sets their
        // text.
        civilizations::clearAbilities(m_selection);
        for (int g = 0; g < civilizations::kGradedGroups; ++g)
            setText(customEditOf(g), QStringLiteral("0"));
        showSelection();
        return;
    case kStandard:
        // The custom edits are reset only when applyPreset reports success; showSelection runs
        // either way.
        if (civilizations::applyPreset(m_selection, civilizations::profile(m_page.image(), m_player).race)) {
            for (int g = 0; g < civilizations::kGradedGroups; ++g)
                setText(customEditOf(g), QStringLiteral("0"));
        }
        showSelection();
        return;
    default:
        break;
    }
    for (int o = 0; o < civilizations::kAbilityOptions; ++o) {
        if (id == buttonOf(o)) {
            civilizations::clickOption(m_selection, o);
            // The controls show the selection, also where a click was undone.
            showSelection();
            return;
        }
    }
}

bool CCivilizations_Abilities::interceptClick(int id)
{
    // After store or cancel every click is swallowed, so neither can run a second time once the
    // loop has ended.
    if (m_done)
        return true;
    // The command OK stores like the store button; the command cancel closes like cancel without
    // writing.
    if (id == kStore || id == kCommandOk) {
        store();
        return true;
    }
    if (id == kCancel || id == kCommandCancel) {
        finishWith(kClosed);
        return true;
    }
    return false;
}

void CCivilizations_Abilities::commitField(int id)
{
    for (int g = 0; g < civilizations::kGradedGroups; ++g) {
        if (id != customEditOf(g))
            continue;
        // Only the custom edits commit here; a corrected text returned by setCustomValue replaces
        // what was typed, and the half line is refreshed for that group.
        const BoundedResult result = civilizations::setCustomValue(m_selection, g, ui::toCp1252(text(id)));
        if (result.text)
            setText(id, ui::fromCp1252(*result.text));
        showHalf(g);
        return;
    }
}

void CCivilizations_Abilities::store()
{
    // Pending field input is committed first so m_selection holds it when the edit runs.
    commitPending();
    const int player = m_player;
    ui::WindowQuestions questions(context(), this);
    // One edit of the page, keyed by the control that opened the dialog and by the player; the
    // dialog closes afterwards whatever edit returns.
    m_page.edit(EditKey::action(m_openedBy, player), [&](SaveImage& image) {
        return civilizations::storeAbilities(
            image, player, m_selection, questions, m_clock, &m_page.state().crewsAtBound);
    });
    finishWith(kClosed);
}

void CCivilizations_Abilities::finishWith(int code)
{
    // m_done is set before the loop ends so interceptClick refuses any click that arrives
    // afterwards.
    m_done = true;
    endLoop(code);
}

} // namespace kesr
