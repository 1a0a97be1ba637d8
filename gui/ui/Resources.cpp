#include "ui/Resources.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <qdrawutil.h>

#include "core/LanguageTable.h"
#include "ui/PaintBands.h"

// The artwork is compiled into this static library; its registration has to be
// pulled in explicitly, or a program linking the library would not see it.
static void initArtResources() { Q_INIT_RESOURCE(art); }

namespace kesr::ui {

namespace {

struct BitmapSize {
    int id;
    int width;
    int height;
};

// The sheets' sizes are fixed: the windows copy cells at known positions out of them.
constexpr BitmapSize kBitmapSizes[] = {
    {145, 500, 96},  // picture across the top of the chooser
    {149, 490, 134}, // galaxy map sprites
    {152, 366, 166}, // planet sprites and orbit view
    {163, 754, 64},  // 13 race portraits of 58 x 64
    {164, 884, 264}, // leader portraits and skill icons
    {168, 184, 54},  // ship sprites
    {169, 350, 24},  // spy icons
};

constexpr QRgb kPlaceholderColour = qRgb(128, 128, 128);
constexpr int kIconSize = 32;
// A window hands the window system every size of its icon, each decoded and converted
// as the window is made. Title bars, task bars and window switchers show none larger;
// a 256-pixel picture would cost a start more than all of these together. (The desktop's
// own icon theme has the larger sizes from the installed files.)
constexpr int kIconSizes[] = {16, 32, 48, 64, 128};

// The artwork is PNG: read as such, so that no image format plugin is loaded to guess.
QImage readPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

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

bool hasBitmap(int id) { return QFile::exists(bitmapPath(id)); }

QImage placeholderImage(QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB888);
    image.fill(kPlaceholderColour);
    return image;
}

namespace {

// Decoded sheets: windows that show a sheet at the same time share its pixels until
// one draws on them.
QHash<int, QImage>& decodedBitmaps()
{
    static QHash<int, QImage> decoded;
    return decoded;
}

} // namespace

QImage bitmap(int id)
{
    QHash<int, QImage>& decoded = decodedBitmaps();
    if (const auto it = decoded.constFind(id); it != decoded.constEnd())
        return *it;
    QImage image = readPng(bitmapPath(id));
    if (image.isNull())
        return placeholderImage(bitmapSize(id));
    // In place: a copy would leave the decoder's larger buffer freed in the middle of
    // the heap, resident while the window that asked for the sheet is open.
    image.convertTo(QImage::Format_RGB888);
    decoded.insert(id, image);
    return image;
}

int releaseUnusedBitmaps()
{
    // A sheet that only the cache still holds is shown by no window.
    return static_cast<int>(
        decodedBitmaps().removeIf([](QHash<int, QImage>::iterator entry) { return entry.value().isDetached(); }));
}

void releaseClosedWindowMemory()
{
    releaseUnusedBitmaps();
    // The style draws a control's look once per size and state and keeps it; the
    // windows still open draw theirs again when they next paint.
    QPixmapCache::clear();
#ifdef __GLIBC__
    // A window's pictures are freed in the middle of the heap, where the C library
    // keeps the pages unless asked to return them.
    malloc_trim(0);
#endif
}

namespace {

// An icon of PNG files at known sizes, each decoded when it is first asked for: the
// program icon belongs to every window, but on many platforms no size is ever drawn,
// and a start decoding every size would spend its first milliseconds on pictures.
class PngIconEngine final : public QIconEngine {
public:
    explicit PngIconEngine(std::vector<std::pair<QSize, QString>> files)
        : m_files(std::move(files))
    {
        m_pixmaps.resize(m_files.size());
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const std::size_t n = bestFile(size);
        if (n >= m_files.size())
            return {};
        if (m_pixmaps[n].isNull())
            m_pixmaps[n] = QPixmap::fromImage(readPng(m_files[n].second));
        QPixmap pixmap = m_pixmaps[n];
        if (!pixmap.isNull() && (pixmap.width() > size.width() || pixmap.height() > size.height()))
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const std::size_t n = bestFile(size);
        return n < m_files.size() ? m_files[n].first.boundedTo(size) : QSize();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const auto& file : m_files)
            sizes.append(file.first);
        return sizes;
    }

    bool isNull() override { return m_files.empty(); }
    QString key() const override { return QStringLiteral("KesrProgramIcon"); }
    QIconEngine* clone() const override { return new PngIconEngine(*this); }

private:
    // The smallest size at least as large as asked, else the largest.
    std::size_t bestFile(const QSize& size) const
    {
        std::size_t covering = m_files.size();
        std::size_t largest = m_files.size();
        for (std::size_t n = 0; n < m_files.size(); ++n) {
            const QSize have = m_files[n].first;
            if (largest == m_files.size() || have.width() > m_files[largest].first.width())
                largest = n;
            const bool covers = have.width() >= size.width() && have.height() >= size.height();
            if (covers && (covering == m_files.size() || have.width() < m_files[covering].first.width()))
                covering = n;
        }
        return covering < m_files.size() ? covering : largest;
    }

    std::vector<std::pair<QSize, QString>> m_files;
    std::vector<QPixmap> m_pixmaps;
};

// The platform's style, with Qt's own pictures read as PNG. The built-in styles read
// the menu bar's overflow icon while every menu bar is created, and Fusion the frame
// of a group box when one is first painted, each through a probe of the file's format
// that loads every image format plugin before the first window has painted. Here the
// same pictures are read as PNG, the icon when the button is first drawn.
class ProgramStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        // Drawn as Qt 6.4's Fusion draws it; later versions draw the frame their own way.
        if (QT_VERSION < QT_VERSION_CHECK(6, 5, 0) && element == PE_FrameGroupBox && option
            && isBase(QLatin1String("fusion"))) {
            if (m_groupFrame.isNull())
                m_groupFrame = QPixmap::fromImage(
                    readPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")));
            if (!m_groupFrame.isNull()) {
                // The frame starts below the title.
                constexpr int kTopMargin = 3;
                const auto* box = qobject_cast<const QGroupBox*>(widget);
                const int top = box && !box->isCheckable() && box->title().isEmpty()
                    ? kTopMargin
                    : qMax(proxy()->pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                          option->fontMetrics.height())
                        + kTopMargin;
                drawGroupFrame(painter, option->rect.adjusted(0, top, 0, 0));
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        const Qt::LayoutDirection direction
            = option ? option->direction : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
        if (which == SP_ToolBarHorizontalExtensionButton && direction == Qt::LeftToRight && builtinBase()) {
            if (m_extension.isNull())
                m_extension = overflowIcon();
            if (!m_extension.isNull())
                return m_extension;
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    // The frame's picture stretched over the rectangle, as Fusion draws it. Between its
    // top and bottom borders every row of the picture is the same, and the middle of
    // the row one colour: the rows between are drawn band by band (PaintBands.h), the
    // sides stretched from that one row and the middle filled, which paints the same
    // pixels as stretching the picture.
    void drawGroupFrame(QPainter* painter, const QRect& target) const
    {
        constexpr int b = 6; // the border's width in the picture and on screen
        const QMargins margins(b, b, b, b);
        const QRect source = m_groupFrame.rect();
        const QRect middle = target.marginsRemoved(margins);
        if (!m_middleKnown) {
            m_middleKnown = true;
            m_middle = plainMiddle(m_groupFrame.toImage(), b);
        }
        if (!m_middle || middle.isEmpty()) {
            qDrawBorderPixmap(painter, target, margins, m_groupFrame);
            return;
        }
        const int x[] = {target.left(), middle.left(), middle.right() + 1};
        const int w[] = {b, middle.width(), b};
        const int sx[] = {0, b, source.width() - b};
        const int sw[] = {b, source.width() - 2 * b, b};
        for (int column = 0; column < 3; ++column) {
            painter->drawPixmap(
                QRect(x[column], target.top(), w[column], b), m_groupFrame, QRect(sx[column], 0, sw[column], b));
            painter->drawPixmap(QRect(x[column], middle.bottom() + 1, w[column], b), m_groupFrame,
                QRect(sx[column], source.height() - b, sw[column], b));
        }
        forEachBand(middle, [&](const QRect& band) {
            for (int column : {0, 2})
                painter->drawPixmap(
                    QRect(x[column], band.top(), b, band.height()), m_groupFrame, QRect(sx[column], b, b, 1));
            painter->fillRect(band, *m_middle);
        });
    }

    // The colour of the middle of a frame picture with `border`-wide borders, if every
    // row between the top and bottom borders is the same and its middle one colour.
    static std::optional<QColor> plainMiddle(const QImage& picture, int border)
    {
        const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
        const int width = pixels.width();
        if (width <= 2 * border || pixels.height() <= 2 * border)
            return std::nullopt;
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(border));
        for (int y = border + 1; y < pixels.height() - border; ++y) {
            if (!std::equal(row, row + width, reinterpret_cast<const QRgb*>(pixels.constScanLine(y))))
                return std::nullopt;
        }
        if (!std::all_of(row + border, row + width - border, [&](QRgb pixel) { return pixel == row[border]; }))
            return std::nullopt;
        return QColor::fromRgba(row[border]);
    }

    // The styles built into Qt draw from Qt's own pictures; a style from a plugin may
    // have its own.
    bool isBase(QLatin1String name) const { return baseStyle()->name().compare(name, Qt::CaseInsensitive) == 0; }
    bool builtinBase() const { return isBase(QLatin1String("fusion")) || isBase(QLatin1String("windows")); }

    static QIcon overflowIcon()
    {
        std::vector<std::pair<QSize, QString>> files;
        for (int size : {8, 16, 32}) {
            const QString path
                = QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1.png").arg(size);
            QImageReader reader(path, "png");
            reader.setAutoDetectImageFormat(false);
            if (const QSize have = reader.size(); have.isValid())
                files.emplace_back(have, path);
        }
        return files.empty() ? QIcon() : QIcon(new PngIconEngine(std::move(files)));
    }

    mutable QIcon m_extension;
    mutable QPixmap m_groupFrame;
    mutable bool m_middleKnown = false;
    mutable std::optional<QColor> m_middle;
};

} // namespace

QStyle* programStyle(const QString& base) { return new ProgramStyle(base); }

void useProgramStyle()
{
    // The style the platform chose (or -style named), behind the proxy.
    QApplication::setStyle(programStyle(QApplication::style()->name()));
}

QIcon programIcon()
{
    // Every window shows the icon: one engine for the program, each size decoded once,
    // when a size is first drawn. Never destroyed, so that no pixmap outlives the
    // application object.
    static const QIcon* const icon = [] {
        bitmapPath(0); // registers the artwork
        std::vector<std::pair<QSize, QString>> files;
        for (int size : kIconSizes) {
            const QString path = QStringLiteral(":/art/icon120-%1.png").arg(size);
            if (QFile::exists(path))
                files.emplace_back(QSize(size, size), path);
        }
        if (!files.empty())
            return new QIcon(new PngIconEngine(std::move(files)));
        // The unsized picture is the largest size again; it stands in only for missing sizes.
        auto* built = new QIcon;
        if (QFile::exists(QStringLiteral(":/art/icon120.png")))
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
