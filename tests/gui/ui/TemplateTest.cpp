/*
 * Checks the window templates. Every built-in template must load and refer only to texts the
 * built-in language table defines, keep its control and menu command ids unique, and keep controls
 * inside the window and off the status bar. Template 9000 must be marked test-only and hold eleven
 * kinds. The parser must read styles, fill in defaults, and reject faulty JSON with a message that
 * names the fault.
 */
#include <set>

#include <gtest/gtest.h>

#include <QRect>

#include "core/LanguageFile.h"
#include "core/LanguageTable.h"
#include "ui/Template.h"

namespace kesr::ui {
namespace {

// The numbers the built-in table defines (a defined text may be empty on purpose).
std::set<long> builtinTextIds()
{
    // Walks the built-in language source line by line and keeps the keys of entry lines in either
    // range the table holds: the original ones from 0 up to below kBuiltinCount, and the added
    // ones from kFirstAdded for kAddedCapacity keys. Other keys and non-entry lines are left out,
    // so a template pointing at them fails below.
    std::set<long> ids;
    forEachLine(builtinLanguageSource(), kLanguageLinePiece, [&](std::string_view line) {
        const ParsedLine parsed = parseLine(line);
        const bool original = parsed.key >= 0 && parsed.key < LanguageTable::kBuiltinCount;
        const bool added = parsed.key >= LanguageTable::kFirstAdded
            && parsed.key < LanguageTable::kFirstAdded + LanguageTable::kAddedCapacity;
        if (parsed.kind == ParsedLine::Kind::Entry && (original || added))
            ids.insert(parsed.key);
    });
    return ids;
}

TEST(TemplateContract, EveryTemplateIsSound)
{
    const std::vector<int> numbers = templateNumbers();
    ASSERT_FALSE(numbers.empty());
    const std::set<long> texts = builtinTextIds();
    for (int number : numbers) {
        SCOPED_TRACE("template " + std::to_string(number));
        QString error;
        const Template* layout = findTemplate(number, &error);
        ASSERT_NE(layout, nullptr) << error.toStdString();
        // Controls are placed in client coordinates, so the window's own area starts at the
        // origin.
        const QRect client(QPoint(0, 0), layout->size);

        // A negative id means no title; only ids that are set must exist.
        if (layout->titleId >= 0) {
            EXPECT_TRUE(texts.count(layout->titleId)) << "title text " << layout->titleId;
        }
        if (layout->helpId >= 0) {
            EXPECT_TRUE(texts.count(layout->helpId)) << "help text " << layout->helpId;
        }
        std::set<int> ids;
        for (const ControlInfo& control : layout->controls) {
            // insert reports false on a repeat, which flags a duplicate id.
            EXPECT_TRUE(ids.insert(control.id).second) << "control id " << control.id << " twice";
            if (control.textId >= 0) {
                EXPECT_TRUE(texts.count(control.textId)) << "control " << control.id << " text " << control.textId;
            }
            if (control.helpId >= 0) {
                EXPECT_TRUE(texts.count(control.helpId)) << "control " << control.id << " help " << control.helpId;
            }
            EXPECT_TRUE(client.contains(control.rect)) << "control " << control.id << " outside the window";
        }
        // The help bar along the bottom covers nothing.
        for (const ControlInfo& bar : layout->controls) {
            if (bar.kind != ControlKind::StatusBar)
                continue;
            // Status bars are skipped as the covered control, so two bars in one template are not
            // counted as an overlap.
            for (const ControlInfo& control : layout->controls) {
                if (control.id != bar.id && control.kind != ControlKind::StatusBar) {
                    EXPECT_FALSE(control.rect.intersects(bar.rect))
                        << "control " << control.id << " under the help bar";
                }
            }
        }
        // Command ids must be unique across all menus of the template, not just within one menu;
        // separators carry no command and are skipped.
        std::set<int> commands;
        for (const MenuInfo& menu : layout->menus) {
            EXPECT_TRUE(texts.count(menu.textId)) << "menu text " << menu.textId;
            for (const MenuItemInfo& item : menu.items) {
                if (item.separator)
                    continue;
                EXPECT_TRUE(commands.insert(item.id).second) << "menu command " << item.id << " twice";
                EXPECT_TRUE(texts.count(item.textId)) << "menu item " << item.id << " text " << item.textId;
            }
        }
    }
}

TEST(TemplateContract, TestTemplateShowsEveryKindAndIsMarked)
{
    const Template* layout = findTemplate(9000);
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->testOnly);
    std::set<ControlKind> kinds;
    for (const ControlInfo& control : layout->controls)
        kinds.insert(control.kind);
    // Eleven distinct kinds: the set counts each kind once, however many controls share it.
    EXPECT_EQ(kinds.size(), 11U);
}

TEST(TemplateParse, ReadsStylesAndDefaults)
{
    const auto layout = parseTemplate(R"({"number": 5, "title": 3, "size": [300, 200], "controls": [
        {"id": 7, "kind": "list", "rect": [1, 2, 30, 40], "ownerDrawn": true, "rowHeight": 25, "sorted": true},
        {"id": 8, "kind": "edit", "rect": [1, 50, 30, 20], "limit": 14, "readOnly": true},
        {"id": 12000, "kind": "statusbar", "parts": [-100, 0]}]})");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->titleId, 3);
    const ControlInfo* list = layout->control(7);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rect, QRect(1, 2, 30, 40));
    EXPECT_TRUE(list->ownerDrawn && list->sorted);
    EXPECT_EQ(list->rowHeight, 25);
    EXPECT_EQ(layout->control(8)->limit, 14);
    // A status bar without a rectangle lies along the bottom of the window.
    EXPECT_EQ(layout->control(12000)->rect, QRect(0, 180, 300, 20));
    // The rectangle checked above works out as y = 200 − 20 = 180 for the 20-pixel bar in a 300 ×
    // 200 window. The part widths are kept as written, the negative value included.
    EXPECT_EQ(layout->control(12000)->parts, (std::vector<int>{-100, 0}));
}

TEST(TemplateParse, RejectsFaultsWithAReason)
{
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"number": 1, "size": [10, 10], "controls": [{"id": 1, "kind": "slider", "rect": [0,0,1,1]}]})",
            "unknown kind"},
        {R"({"number": 1, "size": [10, 10], "controls": [{"id": 1, "kind": "edit", "rect": [0,0,1,1], "limt": 3}]})",
            "unknown key \"limt\""},
        {R"({"number": 1, "size": [10, 10], "controls": [{"id": 1, "kind": "edit", "rect": [0,0,1]}]})", "rect"},
        {R"({"number": 1, "size": [10, 10], "controls": [{"id": 1, "kind": "list", "rect": [0,0,5,5], "ownerDrawn": true}]})",
            "rowHeight"},
        {R"({"number": 1, "size": [10, 10], "controls": [{"kind": "label", "rect": [0,0,5,5]}]})", "no id"},
        {R"({"number": 1, "size": [10, 10], "controls": [{"id": "x", "kind": "label", "rect": [0,0,5,5]}]})",
            "whole number"},
        {R"({"number": 1, "controls": []})", "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QString error;
        EXPECT_FALSE(parseTemplate(c.json, &error));
        // Only a key phrase of each message is checked, so the wording around it may change; a
        // misspelt key such as limt is named in the message.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

TEST(TemplateParse, MissingTemplateIsReported)
{
    QString error;
    EXPECT_EQ(findTemplate(8999, &error), nullptr);
    // The message has to name the number that was asked for.
    EXPECT_TRUE(error.contains(QLatin1String("8999")));
}

} // namespace
} // namespace kesr::ui
