#include <gtest/gtest.h>

#include <vector>

#include "core/UndoHistory.h"

namespace kesr {
namespace {

TEST(UndoHistory, DifferencesJoinNearbyBytesAndReachTheImageEnds)
{
    struct Case {
        const char* name;
        std::vector<std::size_t> changed;
        std::vector<std::pair<std::size_t, std::size_t>> runs; // offset, length
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one byte", {100}, {{100, 1}}},
        {"close bytes join", {100, 104}, {{100, 5}}},
        {"far bytes stay apart", {100, 200}, {{100, 1}, {200, 1}}},
        {"the first and the last byte", {0, SaveImage::kSize - 1}, {{0, 1}, {SaveImage::kSize - 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveImage before;
        SaveImage after;
        for (std::size_t offset : c.changed)
            after.data()[offset] = 0x5A;
        const std::vector<ByteRun> runs = differences(before, after);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].offset, c.runs[i].first);
            EXPECT_EQ(runs[i].after.size(), c.runs[i].second);
            EXPECT_EQ(runs[i].before.size(), c.runs[i].second);
        }
    }
}

TEST(UndoHistory, MergedStepsUndoToTheStateBeforeTheFirstAndRedoToTheLast)
{
    SaveImage image;
    UndoHistory history;
    auto edit = [&](EditKey key, std::size_t offset, std::uint8_t value) {
        const SaveImage before = image;
        image.data()[offset] = value;
        history.record(before, image, key, 7);
    };
    const EditKey treasury = EditKey::field(1226, 0);
    edit(treasury, 50, 1);
    edit(treasury, 50, 12);
    edit(treasury, 51, 3);
    EXPECT_EQ(history.undoDepth(), 1u) << "keystrokes in one field on one record are one step";
    edit(EditKey::field(1226, 1), 3800, 9);
    EXPECT_EQ(history.undoDepth(), 2u) << "another record is another step";
    edit(EditKey::action(1229, 0), 60, 4);
    edit(EditKey::action(1229, 0), 60, 5);
    EXPECT_EQ(history.undoDepth(), 4u) << "actions never merge";

    const SaveImage last = image;
    while (history.canUndo())
        history.undo(image);
    EXPECT_TRUE(image == SaveImage());
    while (history.canRedo())
        history.redo(image);
    EXPECT_TRUE(image == last);

    // An edit back to the value before the step leaves an empty step, which goes.
    UndoHistory back;
    SaveImage start;
    SaveImage changed = start;
    changed.data()[10] = 1;
    back.record(start, changed, treasury, 7);
    back.record(changed, start, treasury, 7);
    EXPECT_FALSE(back.canUndo());
    // An edit that changes nothing records nothing and keeps what can be redone.
    history.undo(image);
    history.record(image, image, treasury, 7);
    EXPECT_TRUE(history.canRedo());
}

} // namespace
} // namespace kesr
