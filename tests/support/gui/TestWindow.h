#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include <QString>

#include "ui/Window.h"

namespace kesr::test {

// A window that records what its template's controls report, for tests of the window layer.
class RecordingWindow : public ui::Window {
public:
    struct Command {
        int id;
        ui::Notify notify;
        bool operator==(const Command&) const = default;
    };
    struct Message {
        int message;
        std::intptr_t first;
        std::intptr_t second;
        bool operator==(const Message&) const = default;
    };
    struct RowClick {
        int id;
        int row;
        QPoint inRow;
    };

    using ui::Window::Window;

    std::vector<Command> commands;
    std::vector<Message> messages;
    std::vector<int> commits;
    std::vector<ui::InputEvent> inputs;
    std::vector<RowClick> rowClicks;
    // Control 1000 is a bounded number field 0..255 stored here.
    std::int64_t number = 7;
    bool lastCorrected = false;
    // Input of this kind is dropped before dispatch.
    std::optional<ui::InputEvent::Kind> swallow;

protected:
    void onClick(int id) override { commands.push_back({id, ui::Notify::Clicked}); }
    void onSelect(int id) override { commands.push_back({id, ui::Notify::SelectionChanged}); }
    void onEdit(int id) override { commands.push_back({id, ui::Notify::EditChanged}); }
    void onDoubleClick(int id) override { commands.push_back({id, ui::Notify::DoubleClicked}); }
    void onMessage(int message, std::intptr_t first, std::intptr_t second) override
    {
        messages.push_back({message, first, second});
    }
    bool onInput(const ui::InputEvent& input) override
    {
        inputs.push_back(input);
        return swallow && *swallow == input.kind;
    }
    void onRowClick(int id, int row, QPoint inRow) override { rowClicks.push_back({id, row, inRow}); }
    void commitField(int id) override
    {
        commits.push_back(id);
        if (id == 1000) {
            const BoundedResult result = readBounded(1000, number, 0, 255);
            number = result.value;
            lastCorrected = result.corrected;
        }
    }
};

} // namespace kesr::test

namespace kesr {
class LanguageTable;
}

// Readable test output for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace kesr::test {

// The program's built-in texts, built once for all window tests.
const LanguageTable& builtinTexts();

} // namespace kesr::test
