#pragma once

#include <functional>
#include <set>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QImage>
#include <QStringList>
#include <QWidget>

namespace kesr::ui {

// How an owner-drawn row is being drawn.
struct RowState {
    bool selected = false;
    bool focus = false;            // the row carries the keyboard focus
    bool selectionChanged = false; // drawn because its selection changed, not for a full repaint
    bool comboField = false;       // the closed combo box's own field
};

// Paints one row of an owner-drawn list or combo: the whole row rectangle is the painter's.
using RowPainter = std::function<void(QPainter& painter, const QRect& row, int index, RowState state)>;

// Rows of a fixed height painted by the window's callback.
class RowDelegate final : public QAbstractItemDelegate {
    Q_OBJECT
public:
    RowDelegate(int rowHeight, QObject* parent);

    void setPainter(RowPainter painter) { m_painter = std::move(painter); }
    const RowPainter& painter() const { return m_painter; }
    int rowHeight() const { return m_rowHeight; }
    // The next paint of `row` is for a selection change.
    void markSelectionChange(int row) { m_selectionChanged.insert(row); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_rowHeight;
    RowPainter m_painter;
    mutable std::set<int> m_selectionChanged;
};

// A combo box whose closed field is drawn by the row painter as well.
class OwnerDrawnCombo final : public QComboBox {
    Q_OBJECT
public:
    OwnerDrawnCombo(RowDelegate* delegate, QWidget* parent);

    RowDelegate* rows() const { return m_delegate; }
    void showPopup() override;
    // Repaints the open list's rows; a list never opened has none to repaint.
    void redrawRows();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Gives the list the combo opens the delegate that draws its rows. Qt builds that
    // list (a popup window with its own view) when it is first asked for; done in the
    // constructor, a window of many combos would build them all before its first paint,
    // and most are never opened.
    void attachRows();

    RowDelegate* m_delegate;
    bool m_viewMade = false;
};

// Check boxes and radio buttons take a click anywhere in their rectangle, not only on their text.
class CheckBox final : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class RadioButton final : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Shows a copy of a surface; windows copy only the changed rectangles again.
class Picture final : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent);

    void setImage(const QImage& image);
    // Copies `rect` of `source` to the same place of the shown picture.
    void updateRect(const QImage& source, const QRect& rect);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

// A small flat button drawn as a ticked, empty or greyed (partially checked) check box.
// It does not toggle itself: the window sets the state the button shows.
class FlatCheckButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit FlatCheckButton(QWidget* parent);

    Qt::CheckState state() const { return m_state; }
    void setState(Qt::CheckState state);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::CheckState m_state = Qt::Unchecked;
};

// The help bar: a one-line status bar of one or more parts.
class StatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);

    // Right edges of the parts; an edge of 0 or less counts from the right edge of the bar.
    void setParts(std::vector<int> rightEdges);
    int partCount() const { return static_cast<int>(m_texts.size()); }
    QRect partRect(int part) const;
    QString text(int part) const;
    void setText(int part, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> m_edges{0};
    QStringList m_texts{QString()};
};

} // namespace kesr::ui
