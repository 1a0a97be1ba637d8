#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

class QStyle;

namespace kesr::ui {

// The program's pictures by their resource number, from :/art/bitmap<id>.png.
// A picture that is not embedded comes back as a plain placeholder of its
// fixed size, so every window still opens and draws.
QImage bitmap(int id);
// Forgets the decoded sheets that no window holds any longer (a closed page's); the
// next window that shows one decodes it again. Returns how many were released.
int releaseUnusedBitmaps();
// What a closed window leaves behind, given back: the sheets no window holds, the
// pictures the style keeps of drawn controls (buttons, frames, lists at the sizes
// the window had), and the free memory between the allocations still in use. Without
// it every page opened adds its own to what the program holds until it ends.
void releaseClosedWindowMemory();
// The fixed size of bitmap `id`; an empty size for an unknown number.
QSize bitmapSize(int id);
// Whether the real artwork of bitmap `id` is embedded.
bool hasBitmap(int id);
// The placeholder for a missing picture: a neutral grey of the given size.
QImage placeholderImage(QSize size);

// The style named `base` (as QStyleFactory names them), drawing as that style does,
// with Qt's own pictures read without loading image plugins (see Resources.cpp).
// The caller owns it.
QStyle* programStyle(const QString& base);
// Makes the application's style the program style over the style the platform chose.
// Called once, after the application object exists.
void useProgramStyle();

// Icon 120, the window icon, from :/art/icon120.png (a placeholder when missing).
QIcon programIcon();

// The built-in release history.
QString history();

} // namespace kesr::ui
