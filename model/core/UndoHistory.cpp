/*
 * Records each edit to the save image as runs of changed bytes, each holding the old and new
 * bytes, so a step can be undone or redone by writing one side back. `record` diffs the images
 * before and after an edit and pushes a step, or folds it into the last step when both share a
 * mergeable key. `undo` and `redo` move steps between the two stacks and patch the image in place.
 * `runsStand` and `takeBackRuns` let callers revert runs recorded elsewhere, but only while the
 * image still holds their new bytes.
 */
#include "core/UndoHistory.h"
#include "core/TakeBack.h"

#include <algorithm>
#include <cstring>

namespace kesr {

namespace {

// Runs separated by fewer equal bytes than this are kept as one.
constexpr std::size_t kJoinGap = 8;

// Writes the new bytes (`after`) or the old ones; a run reaching past kSize is skipped, not
// clipped.
void put(SaveImage& image, const ByteRun& run, bool after)
{
    const std::vector<std::uint8_t>& bytes = after ? run.after : run.before;
    if (run.offset > SaveImage::kSize || bytes.size() > SaveImage::kSize - run.offset)
        return;
    std::copy(bytes.begin(), bytes.end(), image.data() + run.offset);
}

} // namespace

std::vector<ByteRun> differences(const SaveImage& before, const SaveImage& after)
{
    std::vector<ByteRun> runs;
    const std::uint8_t* a = before.data();
    const std::uint8_t* b = after.data();
    const std::size_t size = SaveImage::kSize;
    std::size_t i = 0;
    while (i < size) {
        // Skip equal bytes a word at a time.
        while (i + 8 <= size && std::memcmp(a + i, b + i, 8) == 0)
            i += 8;
        while (i < size && a[i] == b[i])
            ++i;
        if (i >= size)
            break;
        std::size_t end = i + 1;
        // Grows the run until 8 equal bytes in a row. Differences at 10 and 14 give one run
        // 10..14; differences at 10 and 20 (9 equal between) stop at end 19, which trimming cuts
        // to 11, giving two runs.
        for (std::size_t equal = 0; end < size && equal < kJoinGap; ++end)
            equal = a[end] == b[end] ? equal + 1 : 0;
        // `end` stands past the gap that closed the run; trim the equal tail.
        while (end > i && a[end - 1] == b[end - 1])
            --end;
        runs.push_back({i, {a + i, a + end}, {b + i, b + end}});
        i = end;
    }
    return runs;
}

bool runsStand(const SaveImage& image, const std::vector<ByteRun>& runs)
{
    if (runs.empty())
        return false;
    for (const ByteRun& run : runs) {
        if (run.offset > SaveImage::kSize || run.after.size() > SaveImage::kSize - run.offset)
            return false;
        if (!std::equal(run.after.begin(), run.after.end(), image.data() + run.offset))
            return false;
    }
    return true;
}

bool takeBackRuns(SaveImage& image, const std::vector<ByteRun>& runs)
{
    if (!runsStand(image, runs))
        return false;
    for (const ByteRun& run : runs)
        std::copy(run.before.begin(), run.before.end(), image.data() + run.offset);
    return true;
}

// Returns only this edit's runs, even when the stored step was merged. An edit that changes
// nothing leaves the redo list intact.
std::vector<ByteRun> UndoHistory::record(const SaveImage& before, const SaveImage& after, EditKey key, int label)
{
    std::vector<ByteRun> runs = differences(before, after);
    if (runs.empty())
        return runs;
    m_redo.clear();
    // `m_mergeable` is cleared by undo, redo and clear, so an edit after those starts a fresh
    // step.
    if (m_mergeable && key.mergeable && !m_undo.empty() && m_undo.back().key == key) {
        // The step now reaches from the image before its first edit to this one.
        SaveImage start = before;
        // Restoring the last step's old bytes in reverse rebuilds the image as it was before that
        // step began.
        for (auto it = m_undo.back().runs.rbegin(); it != m_undo.back().runs.rend(); ++it)
            put(start, *it, false);
        m_undo.back().runs = differences(start, after);
        // The merged edits cancelled out, so the step is dropped.
        if (m_undo.back().runs.empty())
            m_undo.pop_back();
    } else {
        m_undo.push_back({key, label, runs});
    }
    m_mergeable = key.mergeable;
    return runs;
}

const UndoHistory::Step* UndoHistory::undo(SaveImage& image)
{
    m_mergeable = false;
    if (m_undo.empty())
        return nullptr;
    // The returned pointer points into `m_redo` and is only valid until that list changes.
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    for (auto it = m_redo.back().runs.rbegin(); it != m_redo.back().runs.rend(); ++it)
        put(image, *it, false);
    return &m_redo.back();
}

const UndoHistory::Step* UndoHistory::redo(SaveImage& image)
{
    m_mergeable = false;
    if (m_redo.empty())
        return nullptr;
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    for (const ByteRun& run : m_undo.back().runs)
        put(image, run, true);
    return &m_undo.back();
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_mergeable = false;
}

} // namespace kesr
