#pragma once

#include <cstdint>

#include "core/EditorState.h"
#include "core/SaveImage.h"
#include "ui/Window.h"

namespace kesr::ui {

// The buttons of a page and the texts of its unsaved-changes question.
struct PageCommands {
    int ok = Window::kCommandOk;  // commit, keep the image, close
    int apply = -1;               // commit, copy the image into the backup image
    int cancel = -1;              // restore the backup image, close
    int questionText = -1;        // "Änderungen übernehmen?"
    int questionCaption = -1;
};

// An editing page opened from the hub. It edits the save image of the editor state
// in place and keeps a backup image, a full copy taken when the page opens:
// OK keeps the image and closes, Apply copies the image into the backup, Cancel
// copies the backup back and closes. The close box and Escape ask whether to keep
// the changes when the image's checksum differs from the one taken at opening
// (Yes acts as OK, No as Cancel, Cancel stays); without changes they act as Cancel.
//
// A subclass names its buttons with setCommands(), handles its own controls in
// onPageCommand() and stores its fields in commitField(); the pending-field commit
// and the help bar come from Window.
//
//     CCivilization page(context, state, hub);
//     const int code = page.run();  // 1 closed, 0 the session ended
class Page : public Window {
    Q_OBJECT
public:
    Page(Context& context, EditorState& state, int templateNumber, QWidget* parent = nullptr);

    // Shows the page and runs its loop until it closes (1) or the session ends (0).
    int run();

    EditorState& state() const { return m_state; }
    SaveImage& image() const { return m_state.image; }
    // Whether OK, Cancel or an answer to the question has closed the page.
    bool closed() const { return m_closed; }

protected:
    void setCommands(const PageCommands& commands) { m_commands = commands; }
    // Title text `textId` ("%s - ...") filled with the save's name.
    void setSaveTitle(int textId);

    // A command of the page's own controls (not OK, Apply, Cancel or the close box).
    virtual void onPageCommand(int id, Notify notify);
    // Runs after the pending field is committed and before OK or Apply keeps the
    // image: the place for normalising the image.
    virtual void beforeKeep();

    void onCommand(int id, Notify notify) final;

private:
    void keepAndClose();
    void apply();
    void restoreAndClose();
    void askBeforeClosing();
    void finish();

    EditorState& m_state;
    SaveImage m_backup;
    std::uint16_t m_checksum;
    PageCommands m_commands;
    bool m_closed = false;
};

} // namespace kesr::ui
