// Bitmap 169: one agent icon per people, in hat and coat.

#include "Paint.h"
#include "Portraits.h"
#include "Sheets.h"

namespace kesr::art {

QImage paintSpySheet()
{
    QImage image(kSpySheet.width, kSpySheet.height, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240)); // the dialog colour; the strip's right end is unused
    QPainter p(&image);
    for (int r = 0; r < kRaceCount; ++r)
        paintAgent(p, rectOf(spyIconCell(r)), raceLook(r));
    return image;
}

} // namespace kesr::art
