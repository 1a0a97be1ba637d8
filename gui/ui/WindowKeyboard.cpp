#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/Window.h"

namespace kesr::ui {

namespace {

constexpr int kBuddyGap = 12; // at most this far right of its button
constexpr int kRowBand = 8;   // controls whose middles lie this close share a row

// Clicks its button when the label is clicked, as a caption would.
class BuddyClick final : public QObject {
public:
    BuddyClick(QAbstractButton* button, QObject* parent)
        : QObject(parent)
        , m_button(button)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_button->isEnabled() && m_button->isVisible()) {
            m_button->setFocus(Qt::MouseFocusReason);
            m_button->click();
        }
        return false;
    }

private:
    QAbstractButton* m_button;
};

constexpr int kFieldGap = 24;  // a field's label ends at most this far left of it
constexpr int kLabelAbove = 8; // or stands at most this far above it

bool isFieldKind(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::List || kind == ControlKind::Combo;
}

bool isButtonKind(ControlKind kind) { return kind == ControlKind::Check || kind == ControlKind::Radio; }

} // namespace

void Window::linkLabelsAndTabOrder()
{
    const std::vector<ControlInfo>& controls = m_layout.controls;
    for (const ControlInfo& button : controls) {
        if (!isButtonKind(button.kind) || button.textId >= 0)
            continue;
        const int middle = button.rect.center().y();
        for (const ControlInfo& label : controls) {
            if (label.kind != ControlKind::Label || label.textId < 0)
                continue;
            const int gap = label.rect.left() - (button.rect.right() + 1);
            if (gap < 0 || gap > kBuddyGap || std::abs(label.rect.center().y() - middle) > button.rect.height() / 2)
                continue;
            auto* labelWidget = qobject_cast<QLabel*>(m_controls[label.id].widget);
            auto* buttonWidget = qobject_cast<QAbstractButton*>(m_controls[button.id].widget);
            if (!labelWidget || !buttonWidget)
                continue;
            labelWidget->setBuddy(buttonWidget);
            labelWidget->installEventFilter(new BuddyClick(buttonWidget, labelWidget));
            break;
        }
    }

    // A field, list or combo without a caption of its own is named by the label on
    // its left in the same row, else by the label just above it: the label is its
    // buddy, so a mnemonic in the label reaches it and a screen reader names it.
    for (const ControlInfo& field : controls) {
        if (!isFieldKind(field.kind))
            continue;
        auto* fieldWidget = m_controls[field.id].widget;
        if (!fieldWidget)
            continue;
        const ControlInfo* best = nullptr;
        int bestDistance = 0;
        for (const ControlInfo& label : controls) {
            if (label.kind != ControlKind::Label || label.textId < 0)
                continue;
            int distance = -1;
            const int gapLeft = field.rect.left() - (label.rect.right() + 1);
            const int gapAbove = field.rect.top() - (label.rect.bottom() + 1);
            if (gapLeft >= -2 && gapLeft <= kFieldGap
                && std::abs(label.rect.center().y() - field.rect.center().y()) <= std::max(field.rect.height(), 24) / 2)
                distance = std::max(gapLeft, 0);
            else if (gapAbove >= -2 && gapAbove <= kLabelAbove && label.rect.left() >= field.rect.left() - 4
                && label.rect.left() < field.rect.right())
                distance = kFieldGap + std::max(gapAbove, 0);
            if (distance >= 0 && (!best || distance < bestDistance)) {
                best = &label;
                bestDistance = distance;
            }
        }
        if (!best)
            continue;
        if (auto* labelWidget = qobject_cast<QLabel*>(m_controls[best->id].widget);
            labelWidget && !labelWidget->buddy())
            labelWidget->setBuddy(fieldWidget);
    }

    // Reading order: the controls of a group box together, the group boxes and the
    // loose controls as they stand, each row left to right.
    struct Stop {
        QWidget* widget;
        QRect area; // its group box, or itself
        QRect rect;
    };
    std::vector<Stop> stops;
    for (const ControlInfo& info : controls) {
        QWidget* widget = m_controls[info.id].widget;
        if (!widget || widget->focusPolicy() == Qt::NoFocus || info.kind == ControlKind::Label
            || info.kind == ControlKind::Group)
            continue;
        QRect area = info.rect;
        for (const ControlInfo& group : controls)
            if (group.kind == ControlKind::Group && group.rect.contains(info.rect.center())
                && (area == info.rect || area.contains(group.rect)))
                area = group.rect;
        stops.push_back({widget, area, info.rect});
    }
    // Rows are banded first so that the comparison below is a strict order: a row
    // starts at the highest middle not yet in a row and takes every middle up to
    // kRowBand below it, so that controls a few pixels apart share their row.
    const auto bands = [&](auto middle) {
        std::vector<int> band(stops.size());
        std::vector<std::size_t> byTop(stops.size());
        for (std::size_t i = 0; i < byTop.size(); ++i)
            byTop[i] = i;
        std::stable_sort(byTop.begin(), byTop.end(),
            [&](std::size_t a, std::size_t b) { return middle(stops[a]) < middle(stops[b]); });
        int current = -1;
        int start = 0;
        for (const std::size_t i : byTop) {
            if (current < 0 || middle(stops[i]) - start > kRowBand) {
                ++current;
                start = middle(stops[i]);
            }
            band[i] = current;
        }
        return band;
    };
    const std::vector<int> band = bands([](const Stop& s) { return s.area.center().y(); });
    const std::vector<int> row = bands([](const Stop& s) { return s.rect.center().y(); });
    std::vector<std::size_t> order(stops.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Stop& x = stops[a];
        const Stop& y = stops[b];
        if (x.area != y.area) {
            if (band[a] != band[b])
                return band[a] < band[b];
            if (x.area.left() != y.area.left())
                return x.area.left() < y.area.left();
        }
        if (row[a] != row[b])
            return row[a] < row[b];
        return x.rect.left() < y.rect.left();
    });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(stops[order[i - 1]].widget, stops[order[i]].widget);
}

} // namespace kesr::ui
