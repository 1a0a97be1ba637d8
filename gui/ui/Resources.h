#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace kesr::ui {

// The program's pictures by their resource number, from :/art/bitmap<id>.png.
// A picture that is not embedded comes back as a plain placeholder of its
// fixed size, so every window still opens and draws.
QImage bitmap(int id);
// The fixed size of bitmap `id`; an empty size for an unknown number.
QSize bitmapSize(int id);
// Whether the real artwork of bitmap `id` is embedded.
bool hasBitmap(int id);
// The placeholder for a missing picture: a neutral grey of the given size.
QImage placeholderImage(QSize size);

// Icon 120, the window icon, from :/art/icon120.png (a placeholder when missing).
QIcon programIcon();

// The built-in release history.
QString history();

} // namespace kesr::ui
