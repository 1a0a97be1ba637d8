#include "ui/Resources.h"

#include <QFile>

#include "core/LanguageTable.h"

// The artwork is compiled into this static library; its registration has to be
// pulled in explicitly, or a program linking the library would not see it.
static void initArtResources()
{
    Q_INIT_RESOURCE(art);
}

namespace kesr::ui {

namespace {

struct BitmapSize {
    int id;
    int width;
    int height;
};

// The sheets' sizes are fixed: the windows copy cells at known positions out of them.
constexpr BitmapSize kBitmapSizes[] = {
    {145, 500, 96},   // picture across the top of the chooser
    {149, 490, 134},  // galaxy map sprites
    {152, 366, 166},  // planet sprites and orbit view
    {163, 754, 64},   // 13 race portraits of 58 x 64
    {164, 884, 264},  // leader portraits and skill icons
    {168, 184, 54},   // ship sprites
    {169, 350, 24},   // spy icons
};

constexpr QRgb kPlaceholderColour = qRgb(128, 128, 128);
constexpr int kIconSize = 32;
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

QString bitmapPath(int id)
{
    static const bool registered = (initArtResources(), true);
    (void)registered;
    return QStringLiteral(":/art/bitmap%1.png").arg(id);
}

} // namespace

QSize bitmapSize(int id)
{
    for (const BitmapSize& entry : kBitmapSizes) {
        if (entry.id == id)
            return {entry.width, entry.height};
    }
    return {};
}

bool hasBitmap(int id)
{
    return QFile::exists(bitmapPath(id));
}

QImage placeholderImage(QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB888);
    image.fill(kPlaceholderColour);
    return image;
}

QImage bitmap(int id)
{
    QImage image(bitmapPath(id));
    if (image.isNull())
        return placeholderImage(bitmapSize(id));
    return image.convertToFormat(QImage::Format_RGB888);
}

QIcon programIcon()
{
    // Adding a file decodes it at once, and every window shows the icon: the sizes are
    // decoded once for the program, not once for each window. Never destroyed, so
    // that no pixmap outlives the application object.
    static const QIcon* const icon = [] {
        bitmapPath(0); // registers the artwork
        auto* built = new QIcon;
        for (int size : kIconSizes) {
            const QString path = QStringLiteral(":/art/icon120-%1.png").arg(size);
            if (QFile::exists(path))
                built->addFile(path, QSize(size, size));
        }
        // The unsized picture is the largest size again; it stands in only for missing sizes.
        if (built->isNull() && QFile::exists(QStringLiteral(":/art/icon120.png")))
            built->addFile(QStringLiteral(":/art/icon120.png"));
        if (built->isNull())
            built->addPixmap(QPixmap::fromImage(placeholderImage({kIconSize, kIconSize})));
        return built;
    }();
    return *icon;
}

QString history()
{
    const std::string_view text = builtinHistory();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kesr::ui
