#pragma once

// One painter per bitmap of the editor. Each returns the finished sheet at its fixed size;
// the same seeds give the same pixels on every run.

#include <QImage>

namespace kesr::art {

QImage paintChooserPicture();      // 145
QImage paintGalaxySheet();         // 149
QImage paintPlanetSheet();         // 152
QImage paintRaceSheet();           // 163
QImage paintLeaderSheet();         // 164
QImage paintShipSheet();           // 168
QImage paintSpySheet();            // 169
QImage paintProgramIcon(int size); // 120

// The enlarged overview of one sheet with its cell grid and labels.
QImage paintContactSheet(int sheetId, const QImage& sheet, int scale);
// A sample galaxy map put together from the sheets, to judge the art at 1:1.
QImage paintMapPreview(const QImage& galaxy, const QImage& ships);

} // namespace kesr::art
