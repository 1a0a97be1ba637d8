// Bitmap 163: the portraits of the thirteen peoples, side by side.

#include "Paint.h"
#include "Portraits.h"
#include "Sheets.h"

namespace kesr::art {

QImage paintRaceSheet()
{
    QImage image(kRaceSheet.width, kRaceSheet.height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 0));
    QPainter p(&image);
    for (int r = 0; r < kRaceCount; ++r)
        paintAlien(p, rectOf(racePortraitCell(r)), raceLook(r));
    return image;
}

} // namespace kesr::art
