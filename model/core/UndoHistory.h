#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/SaveImage.h"

namespace kesr {

// A run of bytes an edit changed: what stood there before and what stands there now.
struct ByteRun {
    std::size_t offset = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

// The byte runs in which two images differ; runs closer than a few bytes join.
std::vector<ByteRun> differences(const SaveImage& before, const SaveImage& after);

// What one edit is about: the control that made it and the record it was made
// for. Consecutive edits with the same mergeable key (the keystrokes of one field
// on one record) become one step.
struct EditKey {
    int control = -1;
    int record = -1;
    bool mergeable = false;

    // A field being typed into.
    static EditKey field(int control, int record) { return {control, record, true}; }
    // A single action: a button, a choice in a list.
    static EditKey action(int control, int record = -1) { return {control, record, false}; }
    bool operator==(const EditKey&) const = default;
};

// The undo and redo stacks of one page. Each step holds the runs it changed, so
// undo and redo restore whole steps and never a state in between.
class UndoHistory {
public:
    struct Step {
        EditKey key;
        int label = -1; // text id that names the step
        std::vector<ByteRun> runs;
    };

    // Records the change from `before` to `after` (the image now) as a step; an
    // edit that changed nothing records nothing and leaves the redo stack alone.
    // Returns the runs that changed.
    std::vector<ByteRun> record(const SaveImage& before, const SaveImage& after, EditKey key, int label);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Puts the bytes of the last step back; returns that step (nullptr when there is none).
    const Step* undo(SaveImage& image);
    const Step* redo(SaveImage& image);
    // The next record() starts a step of its own.
    void closeStep() { m_mergeable = false; }
    void clear();

    std::size_t undoDepth() const { return m_undo.size(); }
    std::size_t redoDepth() const { return m_redo.size(); }

private:
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    bool m_mergeable = false;
};

} // namespace kesr
