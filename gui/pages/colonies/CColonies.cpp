#include "pages/colonies/CColonies.h"

#include "core/EditorState.h"
#include "ui/MapPainter.h"

namespace kesr {

namespace {

constexpr int kTitleText = 609;
constexpr int kQuestionText = 614;
constexpr int kQuestionCaption = 615;

} // namespace

CColonies::CColonies(ui::Workspace& workspace, QWidget* parent)
    : ui::Page(workspace, kTemplate, parent)
{
    setCommands({kOk, kApply, kCancel, kQuestionText, kQuestionCaption});
    setSaveTitle(kTitleText);
    setChecked(kNames, state().showNames);
    // The map as the last page left it; a program that drew none yet draws it now.
    ui::MapSurfaces& surfaces = workspace.surfaces;
    if (!surfaces.sprites.isCreated()) {
        surfaces.create();
        ui::renderMapBackground(surfaces, image(), state().showNames);
        ui::redrawWorkingMap(surfaces, image(), {state().showNames, -2, -1, false});
    }
    setPicture(kMap, surfaces.working.image());
    for (const int id : {kHighlight, kSystems, kPopulation, kBuildings, kProduction, kAuto, kStatistics})
        setItemEnabled(id, false);
}

void CColonies::onClick(int id)
{
    // The flag belongs to the editor, not to the save: it changes no byte of the image.
    if (id == kNames)
        state().showNames = checked(kNames);
}

} // namespace kesr
