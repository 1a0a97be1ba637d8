#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "ImageBuilder.h"
#include "hub/EditorState.h"
#include "records/Record.h"
#include "core/SaveImage.h"
#include "gui/ScriptedPrompt.h"
#include "gui/TestWindow.h"
#include "records/PlayerRecord.h"
#include "ui/Context.h"
#include "ui/MapSurfaces.h"
#include "ui/Workspace.h"

namespace kesr::test {

// What the window tests of a page share: the built-in texts answering through a
// scripted prompt, the editor state holding the image, and the workspace over
// them and the map surfaces. A test puts its image into `state.image` in SetUp and
// keeps a copy in `original` to compare with.
class PageFixture : public ::testing::Test {
protected:
    // A save named "Testspiel" with two civilizations: Anna's Volk (player 0) and
    // Bert's Horde (player 1). A test adds what else it needs and takes the image.
    static ImageBuilder twoCivilizations();
    // Demo save `slot` in the editor state, opened as the hub opens it.
    void openDemo(int slot = 1);
    // Player record `p` of `image`, for what a test sets or checks.
    static RecordRef<PlayerRecord> player(SaveImage& image, int p) { return record<PlayerRecord>(image, p); }

    QString text(int id) const { return context.text(id); }

    ScriptedPrompt prompt;
    ui::Context context{builtinTexts(), &prompt};
    EditorState state;
    ui::MapSurfaces surfaces;
    ui::Workspace workspace{context, state, surfaces};
    SaveImage original;
};

} // namespace kesr::test
