#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include "TestPaths.h"
#include "TempDir.h"
#include "colonies/ColonyList.h"
#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "pages/civilizations/CivilizationRow.h"
#include "pages/colonies/CColonies.h"
#include "ui/Context.h"
#include "ui/Template.h"
#include "ui/Window.h"

// Every caption of every window, in the German of the built-in table and in the
// English of the shipped language file, measured in the font the window uses: no
// label, button, check box, radio button or group title is cut by its control.

namespace kesr {
namespace {

namespace fs = std::filesystem;

// Room a push button's frame and margins take beside its text.
constexpr int kButtonMargins = 12;
// Room a group box's frame takes beside its title.
constexpr int kGroupMargins = 16;

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width the control needs for its caption, or 0 where it does not show one.
int neededWidth(const ui::ControlInfo& info, QWidget& widget, const QString& text)
{
    const QFontMetrics metrics = widget.fontMetrics();
    int widest = 0;
    for (const QString& line : withoutMnemonic(text).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    switch (info.kind) {
    case ui::ControlKind::Label: {
        const auto& label = static_cast<QLabel&>(widget);
        return widest + 2 * label.frameWidth() + 2 * label.margin();
    }
    case ui::ControlKind::Button:
        return widest + kButtonMargins;
    case ui::ControlKind::Check:
    case ui::ControlKind::Radio:
        return static_cast<QAbstractButton&>(widget).sizeHint().width();
    case ui::ControlKind::Group:
        return widest + kGroupMargins;
    default:
        return 0;
    }
}

std::vector<std::string> cutCaptions(const LanguageTable& texts)
{
    std::vector<std::string> cut;
    test::ScriptedPrompt prompt;
    ui::Context context(texts, &prompt);
    for (const int number : ui::templateNumbers()) {
        const ui::Template* layout = ui::findTemplate(number);
        if (!layout || layout->testOnly)
            continue;
        ui::Window window(context, number);
        for (const ui::ControlInfo& info : layout->controls) {
            if (info.textId < 0)
                continue;
            QWidget* widget = window.item(info.id);
            const QString text = context.text(info.textId);
            // Patterns are filled by their windows, which fit what they fill in.
            if (!widget || text.contains(QLatin1Char('%')))
                continue;
            const int needed = neededWidth(info, *widget, text);
            if (needed > info.rect.width())
                cut.push_back(std::to_string(number) + "/" + std::to_string(info.id) + " \""
                    + withoutMnemonic(text).toStdString() + "\" needs " + std::to_string(needed) + " of "
                    + std::to_string(info.rect.width()));
        }
    }
    return cut;
}

// The words the colonies list writes in its kind and climate columns, measured in
// the rows' font (the capital in bold).
std::vector<std::string> cutColonyCells(const LanguageTable& texts)
{
    test::ScriptedPrompt prompt;
    ui::Context context(texts, &prompt);
    ui::Window window(context, CColonies::kTemplate);
    const QWidget* list = window.item(CColonies::kColonies);
    std::vector<std::pair<int, int>> cells; // column, text
    for (int k = 0; k < 10; ++k)
        cells.push_back({3, CColonies::kClimateTexts + k});
    for (int k = 0; k < 4; ++k)
        cells.push_back({3, CColonies::kKindTexts + k});
    for (const int t : {colonies::text::kColony, colonies::text::kOutpost, colonies::text::kCapital})
        cells.push_back({2, t});
    std::vector<std::string> cut;
    for (const auto& [column, textId] : cells) {
        const QFontMetrics metrics(rows::rowFont(list, textId == colonies::text::kCapital));
        const QString text = context.text(textId);
        if (metrics.horizontalAdvance(text) > CColonies::cellWidth(column))
            cut.push_back(text.toStdString() + " needs " + std::to_string(metrics.horizontalAdvance(text)) + " of "
                + std::to_string(CColonies::cellWidth(column)));
    }
    return cut;
}

LanguageTable shippedEnglish(const test::TempDir& folder)
{
    const fs::path file = folder / "Kesr.lng";
    fs::copy_file(kesr::test::sourceDir() / "resources" / "Kesr.lng", file);
    LanguageTable texts;
    texts.build(countLanguages(file));
    EXPECT_TRUE(texts.loadLanguage(file, 1));
    EXPECT_EQ(texts.traits().code, "en");
    return texts;
}

TEST(TextFit, EveryCaptionFitsItsControlInGerman)
{
    const std::vector<std::string> cut = cutCaptions(test::builtinTexts());
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

TEST(TextFit, TheColoniesListShowsEveryKindAndClimateWhole)
{
    EXPECT_TRUE(cutColonyCells(test::builtinTexts()).empty())
        << ::testing::PrintToString(cutColonyCells(test::builtinTexts()));
    test::TempDir folder;
    const LanguageTable english = shippedEnglish(folder);
    EXPECT_TRUE(cutColonyCells(english).empty()) << ::testing::PrintToString(cutColonyCells(english));
}

TEST(TextFit, EveryCaptionFitsItsControlInEnglish)
{
    test::TempDir folder;
    const std::vector<std::string> cut = cutCaptions(shippedEnglish(folder));
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

} // namespace
} // namespace kesr
