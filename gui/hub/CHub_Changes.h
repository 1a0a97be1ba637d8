#pragma once

#include <string>
#include <vector>

#include "hub/EditorState.h"
#include "hub/Changes.h"
#include "ui/Dialog.h"

namespace kesr {

// What differs, field by field and in words: the open save against the file as it
// was read or last saved ("Änderungen anzeigen"), against another save ("Mit
// Spielstand vergleichen", whose values "Übernehmen" takes over through the
// fields' setters), or against what a script would make of it (the preview of
// "Skript ausführen", which "Anwenden" puts into the save). Each change of the
// save is one step that Ctrl+Z in the hub takes back.
class CHub_Changes final : public ui::Dialog {
    Q_OBJECT
public:
    enum : int {
        kCounts = 2731,
        kRecordHeader = 2732,
        kFieldHeader = 2733,
        kLeftHeader = 2734,
        kRightHeader = 2735,
        kList = 2736,
        kInfo = 2737,
        kMessagesLabel = 2738,
        kMessages = 2739,
        kAction = 2740,
        kClose = 2741,
    };
    static constexpr int kTemplate = 272;
    // The dialog's code when a double click asked for the page of a record.
    static constexpr int kOpenRecord = 2736;
    // The code after "Anwenden".
    static constexpr int kApplied = 2740;

    enum class Mode { Changes, Compare, Script };

    // The open save against the file as read or saved.
    CHub_Changes(ui::Context& context, EditorState& state, std::vector<HubStep>& steps, QWidget* parent);
    // The open save against `other`, named `otherName` in the title.
    CHub_Changes(ui::Context& context, EditorState& state, std::vector<HubStep>& steps, SaveImage other,
        const QString& otherName, QWidget* parent);
    // The open save against the result of a script named `scriptName`.
    CHub_Changes(ui::Context& context, EditorState& state, std::vector<HubStep>& steps, ScriptPreview preview,
        const QString& scriptName, QWidget* parent);

    Mode mode() const { return m_mode; }
    const ChangeList& changes() const { return m_list; }
    // The record a double click asked for (with kOpenRecord).
    const std::string& openTable() const { return m_openTable; }
    int openIndex() const { return m_openIndex; }

    // Takes row `row` of the list over from the other save (Compare).
    void takeOverRow(int row);

protected:
    void onClick(int id) override;
    void onSelect(int id) override;
    void onDoubleClick(int id) override;
    bool onInput(const ui::InputEvent& input) override;

private:
    void setUp();
    void fill();
    void showSelection();
    const SaveImage& left() const;
    const SaveImage& right() const;
    const ChangeRow* rowOf(int listRow) const;
    void paintRow(QPainter& painter, const QRect& row, int index, ui::RowState state) const;

    EditorState& m_state;
    std::vector<HubStep>& m_steps;
    Mode m_mode;
    SaveImage m_other;
    script::RunResult m_run;
    QString m_otherName;
    ChangeList m_list;
    std::string m_openTable;
    int m_openIndex = -1;
};

} // namespace kesr
