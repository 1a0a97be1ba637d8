/*
 * Owner-drawn and lightweight widgets shared by the editor's windows. RowDelegate hands each list
 * row to the window's RowPainter, or fills it and writes the row's text when no painter is set,
 * then adds a dotted focus frame. OwnerDrawnCombo reuses the same painter for its closed field and
 * gives its popup list the delegate only when first opened. Picture keeps an RGB888 copy of a
 * surface that is updated rectangle by rectangle; FlatCheckButton draws a style check box in
 * whatever state the window sets; StatusBar lays its parts out from right edges and draws each one
 * sunken with elided text.
 */
#include "ui/Controls.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "ui/PaintBands.h"

namespace kesr::ui {

namespace {

constexpr int kFlatCheckSize = 13;
constexpr int kStatusPadding = 3;

} // namespace

RowDelegate::RowDelegate(int rowHeight, QObject* parent)
    : QAbstractItemDelegate(parent)
    , m_rowHeight(rowHeight)
{
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    RowState state;
    state.selected = option.state.testFlag(QStyle::State_Selected);
    state.focus = option.state.testFlag(QStyle::State_HasFocus);
    // erase returns how many entries it removed, so the flag is true for exactly one paint after
    // markSelectionChange; the next repaint of that row is a plain one.
    state.selectionChanged = m_selectionChanged.erase(index.row()) > 0;
    // Saving and restoring keeps this row's clip rectangle and pen from carrying over into the
    // next row's paint.
    painter->save();
    painter->setClipRect(option.rect);
    if (m_painter) {
        m_painter(*painter, option.rect, index.row(), state);
    } else {
        painter->fillRect(option.rect, state.selected ? option.palette.highlight() : option.palette.base());
        painter->drawText(option.rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter, index.data().toString());
    }
    // The row the arrow keys move from, whatever the window painted into it.
    if (state.focus) {
        painter->setPen(QPen(
            state.selected ? option.palette.highlightedText().color() : option.palette.text().color(), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // Shrunk by one pixel so that the one-pixel outline stays inside the row instead of
        // reaching one pixel past its right and bottom edges.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every row gets the fixed height whatever its content; the width is whatever the view offers.
    return {option.rect.width(), m_rowHeight};
}

OwnerDrawnCombo::OwnerDrawnCombo(RowDelegate* delegate, QWidget* parent)
    : QComboBox(parent)
    , m_delegate(delegate)
{
}

void OwnerDrawnCombo::attachRows()
{
    // The delegate is set at most once per combo, on the first popup.
    if (m_viewMade)
        return;
    m_viewMade = true;
    setItemDelegate(m_delegate);
}

void OwnerDrawnCombo::showPopup()
{
    attachRows();
    QComboBox::showPopup();
}

void OwnerDrawnCombo::redrawRows()
{
    update();
    // The list's viewport is touched only once attachRows has run, so a redraw never makes Qt
    // build a popup just to repaint it.
    if (m_viewMade)
        view()->viewport()->update();
}

void OwnerDrawnCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With text and icon cleared, the style draws only the frame and the arrow; when no painter is
    // set the closed field stays empty.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 || !m_delegate->painter())
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    RowState state;
    // The closed field looks selected exactly while the combo has the keyboard focus.
    state.selected = hasFocus();
    state.focus = hasFocus();
    state.comboField = true;
    painter.save();
    painter.setClipRect(field);
    m_delegate->painter()(painter, field, currentIndex(), state);
    painter.restore();
}

Picture::Picture(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Picture::setImage(const QImage& image)
{
    // Held in one fixed format so that updateRect always paints into RGB888 pixels.
    m_image = image.convertToFormat(QImage::Format_RGB888);
    update();
}

void Picture::updateRect(const QImage& source, const QRect& rect)
{
    // With no image yet, a black canvas of the source's size, so a first partial update shows
    // black everywhere outside `rect`.
    if (m_image.isNull()) {
        m_image = QImage(source.size(), QImage::Format_RGB888);
        m_image.fill(Qt::black);
    }
    // Clipped to the request, the source and the shown picture: `rect` (380, 260, 20, 20) on a 388
    // x 269 picture leaves (380, 260, 8, 9).
    const QRect area = rect & source.rect() & m_image.rect();
    if (area.isEmpty())
        return;
    QPainter painter(&m_image);
    // Source mode copies the pixels as they are, without blending them over the old ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), source, area);
    painter.end();
    update(area);
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The widget is opaque, so the window colour is filled first; it is all that shows while no
    // image is set.
    painter.fillRect(rect(), palette().window());
    if (!m_image.isNull())
        drawImageInBands(painter, QPoint(0, 0), m_image, m_image.rect());
}

FlatCheckButton::FlatCheckButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Reached with Tab and pressed with Space; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void FlatCheckButton::setState(Qt::CheckState state)
{
    // Setting the same state again does not repaint.
    if (state == m_state)
        return;
    m_state = state;
    update();
}

QSize FlatCheckButton::sizeHint() const { return {kFlatCheckSize, kFlatCheckSize}; }

void FlatCheckButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    // The box is the smallest of width, height and 13, centred: a 20 x 13 button draws a 13-pixel
    // box at (3, 0).
    const int side = std::min({width(), height(), kFlatCheckSize});
    option.rect = QRect((width() - side) / 2, (height() - side) / 2, side, side);
    // Clears every check flag initFrom may have set, then sets exactly one of them from m_state.
    option.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    option.state |= m_state == Qt::Checked ? QStyle::State_On
        : m_state == Qt::PartiallyChecked  ? QStyle::State_NoChange
                                           : QStyle::State_Off;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

StatusBar::StatusBar(QWidget* parent)
    : QWidget(parent)
{
}

void StatusBar::setParts(std::vector<int> rightEdges)
{
    // An empty list becomes a single part with edge 0, which spans the whole bar; texts of parts
    // that remain are kept, and surplus ones are dropped.
    if (rightEdges.empty())
        rightEdges.push_back(0);
    m_edges = std::move(rightEdges);
    while (m_texts.size() < static_cast<qsizetype>(m_edges.size()))
        m_texts << QString();
    while (m_texts.size() > static_cast<qsizetype>(m_edges.size()))
        m_texts.removeLast();
    update();
}

QRect StatusBar::partRect(int part) const
{
    if (part < 0 || part >= partCount())
        return {};
    // Positive edges are absolute; 0 and below count back from the width: in a 300-pixel bar, -100
    // gives 200 and 0 gives 300.
    const auto edge = [this](int n) {
        return m_edges[static_cast<std::size_t>(n)] <= 0 ? width() + m_edges[static_cast<std::size_t>(n)]
                                                         : m_edges[static_cast<std::size_t>(n)];
    };
    const int left = part == 0 ? 0 : edge(part - 1);
    // An edge left of the previous one gives a part of zero width rather than a negative one.
    return QRect(left, 0, std::max(0, edge(part) - left), height());
}

QString StatusBar::text(int part) const { return part >= 0 && part < partCount() ? m_texts[part] : QString(); }

void StatusBar::setText(int part, const QString& text)
{
    // Out-of-range parts and unchanged texts cause no repaint; otherwise only that part is
    // redrawn.
    if (part < 0 || part >= partCount() || m_texts[part] == text)
        return;
    m_texts[part] = text;
    update(partRect(part));
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int part = 0; part < partCount(); ++part) {
        // One pixel off top and bottom and two off the right, leaving a gap between parts; dark
        // top and left lines with light bottom and right lines make the part look sunken.
        const QRect box = partRect(part).adjusted(0, 1, -2, -1);
        if (box.width() <= 0)
            continue;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect inner = box.adjusted(kStatusPadding, 0, -kStatusPadding, 0);
        // The text is cut with an ellipsis to fit inside the three-pixel padding on each side.
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(m_texts[part], Qt::ElideRight, inner.width()));
    }
}

} // namespace kesr::ui
