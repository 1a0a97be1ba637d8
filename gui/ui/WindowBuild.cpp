/*
 * Builds a fixed-size dialog from a Template: a menu bar, a client widget and one Qt widget per
 * ControlInfo, each recorded in m_controls by id and in m_ids by widget. Construction runs
 * watchSession, then build, which creates and groups the controls, links labels and tab order, and
 * ends in applyTexts, which fills every text from the context and sizes the frame. The remaining
 * methods read and change controls by id; setters raise m_silent for the duration of the change.
 * An id with no control goes to a replaceable handler that warns by default. Two free functions
 * move a window relative to a dialog or centre it on its screen.
 */
#include "ui/Window.h"

#include <algorithm>
#include <stdexcept>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>

#include "ui/Context.h"
#include "ui/Resources.h"
#include "ui/Texts.h"

// Building a window from its template, its controls by id, texts, states, menus,
// and the placing of windows. The help bar is in WindowHelpBar.cpp, the pending
// field in WindowPending.cpp.

namespace kesr::ui {

namespace {

// Size given to a window whose template number has no template, so it still opens as a small empty
// dialog.
constexpr int kDefaultWidth = 200;
constexpr int kDefaultHeight = 100;
// Name of the property on each menu action that holds the check mark the window last set, which
// the triggered handler restores.
constexpr char kDataProperty[] = "kesrChecked";

void warnMissingId(int templateNumber, int id) { qWarning("window %d has no control %d", templateNumber, id); }

// Held in a function-local static, so it is initialised on first use and one handler serves every
// window.
MissingIdHandler& missingIdHandler()
{
    static MissingIdHandler handler = warnMissingId;
    return handler;
}

// The fallback carries only the number and the default size, so build creates no controls or menus
// from it.
Template missingTemplate(int number)
{
    Template layout;
    layout.number = number;
    layout.size = QSize(kDefaultWidth, kDefaultHeight);
    return layout;
}

} // namespace

// A null handler restores the warning, so control() can always call the handler without checking
// it.
void setMissingIdHandler(MissingIdHandler handler) { missingIdHandler() = handler ? handler : warnMissingId; }

Window::Window(Context& context, int templateNumber, QWidget* parent)
    : Window(
        context,
        [templateNumber] {
            const Template* found = findTemplate(templateNumber);
            // The lambda returns by value, so the window keeps its own copy of the found template
            // or of the fallback.
            return found ? *found : missingTemplate(templateNumber);
        }(),
        parent)
{
}

// Each Control keeps a pointer into m_layout.controls, so that vector must not change after build.
Window::Window(Context& context, const Template& layout, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_layout(layout)
{
    watchSession();
    build();
}

Window::~Window()
{
    detachFromLoops();
    // The dialog still hides itself after this, and a control may report then (an
    // editable combo matches its text when it loses the focus); nobody is left to hear it.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void Window::build()
{
    // A fixed-size window has nothing to maximise; a window standing for the editor
    // (no owner: the chooser, the hub; and the pages) can be minimised.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    // A window without a parent widget also gets a minimise button.
    if (!parentWidget())
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setWindowIcon(programIcon());

    // Menus and items are created with empty titles; applyTexts sets their texts afterwards.
    if (!m_layout.menus.empty()) {
        m_menuBar = new QMenuBar(this);
        for (const MenuInfo& info : m_layout.menus) {
            QMenu* menu = m_menuBar->addMenu(QString());
            m_menus.push_back(menu);
            for (const MenuItemInfo& item : info.items) {
                if (item.separator)
                    menu->addSeparator();
                else
                    addMenuItem(menu, item.id, QString());
            }
        }
    }
    // Template rectangles are relative to this client widget, which layoutFrame later moves below
    // the menu bar.
    m_client = new QWidget(this);
    m_client->setGeometry(QRect(QPoint(0, 0), m_layout.size));

    // A new button group starts at the first radio and at each radio marked groupStart. Every
    // other radio joins the current group, even with other controls in between. For example, A
    // (groupStart), B, a check box, then C gives a single group A, B, C.
    QButtonGroup* radios = nullptr;
    for (const ControlInfo& info : m_layout.controls) {
        QWidget* widget = createControl(info, m_client);
        if (info.kind == ControlKind::Radio) {
            if (!radios || info.groupStart)
                radios = new QButtonGroup(this);
            // createControl makes a RadioButton for this kind, so the cast matches the widget it
            // built.
            radios->addButton(static_cast<QRadioButton*>(widget));
        }
        widget->setGeometry(info.rect);
        // Maps the widget back to its id for idOf.
        m_ids.insert(widget, info.id);
        // A negative helpId means the control has no help text.
        if (info.helpId >= 0)
            m_helpTexts[info.id] = info.helpId;
        if (info.bold) {
            QFont font = widget->font();
            font.setBold(true);
            widget->setFont(font);
        }
    }
    // The window's own help is stored under kBackground, the id idOf returns for the window
    // itself.
    if (m_layout.helpId >= 0)
        m_helpTexts[kBackground] = m_layout.helpId;
    // Group boxes are frames drawn behind their neighbours; they take no clicks.
    for (const ControlInfo& info : m_layout.controls) {
        if (info.kind == ControlKind::Group)
            m_controls[info.id].widget->lower();
    }
    // With tracking on, pointer moves are reported even when no button is held.
    setMouseTracking(true);
    for (QWidget* child : findChildren<QWidget*>())
        child->setMouseTracking(true);
    // applyTexts comes last because it ends in layoutFrame, whose height depends on the translated
    // menu titles.
    linkLabelsAndTabOrder();
    applyTexts();
}

// The entry is registered before the widget exists. A second control with the same id reuses and
// overwrites the first control's entry, although both widgets stay in m_ids.
QWidget* Window::createControl(const ControlInfo& info, QWidget* parent)
{
    Control& entry = m_controls[info.id];
    entry.info = &info;
    const int id = info.id;
    QWidget* widget = nullptr;
    switch (info.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        // Horizontal alignment comes from the template; text is always centred vertically.
        label->setAlignment(info.align | Qt::AlignVCenter);
        if (info.frame)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widget = label;
        break;
    }
    case ControlKind::Edit:
        if (info.multiline) {
            auto* edit = new QPlainTextEdit(parent);
            edit->setReadOnly(info.readOnly);
            widget = edit;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setReadOnly(info.readOnly);
            // A limit of zero or less keeps QLineEdit's usual maximum length.
            if (info.limit > 0)
                edit->setMaxLength(info.limit);
            // A validator refuses a paste or a drop as a whole, and a key one character at a time.
            if (info.digits) {
                // Compiled once for every field that takes digits only.
                static const QRegularExpression digits(QStringLiteral("[0-9]*"));
                // The validator is parented to the edit, so it is deleted together with it.
                edit->setValidator(new QRegularExpressionValidator(digits, edit));
            }
            // textEdited fires only for changes made by the user, not for setText, so setText
            // causes no fieldEdited.
            connect(edit, &QLineEdit::textEdited, this, [this, id] { fieldEdited(id); });
            widget = edit;
        }
        break;
    case ControlKind::Button: {
        auto* button = new QPushButton(parent);
        // Only the template's default button answers Enter, as in every dialog of the editor.
        button->setAutoDefault(false);
        // With auto-default off on every button, only the template's default button answers Enter.
        button->setDefault(info.isDefault);
        connect(button, &QPushButton::clicked, this, [this, id] { dispatch(id, Notify::Clicked); });
        widget = button;
        break;
    }
    case ControlKind::Check: {
        auto* check = new CheckBox(parent);
        check->setTristate(info.threeState);
        connect(check, &QCheckBox::clicked, this, [this, id] { dispatch(id, Notify::Clicked); });
        widget = check;
        break;
    }
    case ControlKind::Radio: {
        auto* radio = new RadioButton(parent);
        connect(radio, &QRadioButton::clicked, this, [this, id] { dispatch(id, Notify::Clicked); });
        widget = radio;
        break;
    }
    case ControlKind::Group: {
        auto* group = new QGroupBox(parent);
        // Mouse events pass through the frame to the controls it encloses.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = group;
        break;
    }
    case ControlKind::List: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The delegate draws rows of the template's row height and is owned by the list.
        if (info.ownerDrawn) {
            entry.rows = new RowDelegate(info.rowHeight, list);
            list->setItemDelegate(entry.rows);
            // Tells the delegate about every row whose selection changed, both newly selected and
            // deselected rows.
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [rows = entry.rows](const QItemSelection& selected, const QItemSelection& deselected) {
                    for (const QModelIndex& index : selected.indexes())
                        rows->markSelectionChange(index.row());
                    for (const QModelIndex& index : deselected.indexes())
                        rows->markSelectionChange(index.row());
                });
        }
        // Reported once the selection itself has changed, so that currentRow() already tells the new row.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, id] { dispatch(id, Notify::SelectionChanged); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { dispatch(id, Notify::DoubleClicked); });
        widget = list;
        break;
    }
    case ControlKind::Combo: {
        QComboBox* combo = nullptr;
        if (info.ownerDrawn) {
            // The delegate needs a parent before the combo exists, then is reparented so the combo
            // owns it.
            entry.rows = new RowDelegate(info.rowHeight, parent);
            combo = new OwnerDrawnCombo(entry.rows, parent);
            entry.rows->setParent(combo);
        } else {
            combo = new QComboBox(parent);
        }
        if (info.editable) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            // Inline completion would turn a typed "1" into the first entry starting with it.
            combo->setCompleter(nullptr);
            // A limit of zero or less keeps the line edit's usual maximum of 32767 characters.
            combo->lineEdit()->setMaxLength(info.limit > 0 ? info.limit : 32767);
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, id] { fieldEdited(id); });
        }
        combo->setMaxVisibleItems(12);
        // Every choice of the user, the current entry chosen again included (by the list, the
        // keys, the wheel or Enter); a change the window makes itself is no choice.
        connect(combo, &QComboBox::activated, this, [this, id] { dispatch(id, Notify::SelectionChanged); });
        widget = combo;
        break;
    }
    case ControlKind::Picture: {
        auto* picture = new Picture(parent);
        // A bitmap number of zero or less leaves the picture empty.
        if (info.bitmap > 0)
            picture->setImage(bitmap(info.bitmap));
        widget = picture;
        break;
    }
    case ControlKind::FlatCheck: {
        auto* button = new FlatCheckButton(parent);
        connect(button, &FlatCheckButton::clicked, this, [this, id] { dispatch(id, Notify::Clicked); });
        widget = button;
        break;
    }
    case ControlKind::ScrollBar: {
        // Orientation follows the rectangle's shape: 100x16 and 16x16 give a horizontal bar,
        // 16x100 a vertical one.
        auto* bar = new QScrollBar(info.rect.width() >= info.rect.height() ? Qt::Horizontal : Qt::Vertical, parent);
        // The range is set only when exactly two values are given; otherwise the scroll bar keeps
        // Qt's default range.
        if (info.range.size() == 2)
            bar->setRange(info.range[0], info.range[1]);
        bar->setSingleStep(1);
        // The page step is at least 1, so a page of 0 becomes 1.
        bar->setPageStep(std::max(1, info.page));
        connect(bar, &QScrollBar::valueChanged, this, [this, id] { dispatch(id, Notify::SelectionChanged); });
        widget = bar;
        break;
    }
    case ControlKind::StatusBar: {
        auto* bar = new StatusBar(parent);
        bar->setParts(info.parts);
        widget = bar;
        break;
    }
    }
    entry.widget = widget;
    return widget;
}

// Looks up without reporting; control() is the variant that reports a missing id.
const Window::Control* Window::find(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

// A missing id is reported through the handler and still yields null, so every caller checks the
// result.
const Window::Control* Window::control(int id) const
{
    const Control* entry = find(id);
    if (!entry)
        missingIdHandler()(m_layout.number, id);
    return entry;
}

QWidget* Window::item(int id) const
{
    const Control* entry = control(id);
    return entry ? entry->widget : nullptr;
}

// Walks up the parent chain, so an inner widget such as a combo's line edit maps to its control.
// The walk stops at the window, and anything not found yields kBackground.
int Window::idOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        const auto it = m_ids.constFind(w);
        if (it != m_ids.constEnd())
            return it.value();
    }
    return kBackground;
}

// Ids come in template order, repeats included, and include controls whose entry a later duplicate
// replaced.
std::vector<int> Window::ids() const
{
    std::vector<int> out;
    for (const ControlInfo& info : m_layout.controls)
        out.push_back(info.id);
    return out;
}

// Only writable edits and editable combos count; an unknown id returns false without reporting.
bool Window::isEditField(int id) const
{
    const Control* entry = find(id);
    if (!entry)
        return false;
    if (entry->info->kind == ControlKind::Edit)
        return !entry->info->readOnly;
    return entry->info->kind == ControlKind::Combo && entry->info->editable;
}

// ---- texts and states

QString Window::text(int id) const
{
    const Control* entry = control(id);
    if (!entry)
        return {};
    QWidget* w = entry->widget;
    switch (entry->info->kind) {
    case ControlKind::Label:
        return static_cast<QLabel*>(w)->text();
    case ControlKind::Edit:
        // A multiline edit was built as a QPlainTextEdit, a single-line one as a QLineEdit.
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            return edit->toPlainText();
        return static_cast<QLineEdit*>(w)->text();
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::FlatCheck:
        return static_cast<QAbstractButton*>(w)->text();
    case ControlKind::Group:
        return static_cast<QGroupBox*>(w)->title();
    case ControlKind::Combo:
        return static_cast<QComboBox*>(w)->currentText();
    case ControlKind::List: {
        // A list's text is its current row, empty when there is none.
        const QListWidgetItem* current = static_cast<QListWidget*>(w)->currentItem();
        return current ? current->text() : QString();
    }
    case ControlKind::StatusBar:
        // A status bar answers with its first part.
        return static_cast<StatusBar*>(w)->text(0);
    case ControlKind::Picture:
    case ControlKind::ScrollBar:
        return {};
    }
    return {};
}

void Window::setText(int id, const QString& text)
{
    const Control* entry = control(id);
    // An id equal to m_keptText is left unchanged.
    if (!entry || id == m_keptText)
        return;
    QWidget* w = entry->widget;
    // m_silent is a counter, so nested changes keep it raised until the outermost one ends.
    ++m_silent;
    switch (entry->info->kind) {
    case ControlKind::Label:
        static_cast<QLabel*>(w)->setText(text);
        break;
    case ControlKind::Edit:
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            edit->setPlainText(text);
        else
            static_cast<QLineEdit*>(w)->setText(text);
        break;
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::FlatCheck:
        static_cast<QAbstractButton*>(w)->setText(text);
        break;
    case ControlKind::Group:
        static_cast<QGroupBox*>(w)->setTitle(text);
        break;
    case ControlKind::Combo:
        // A combo that is not editable ignores the text.
        if (auto* combo = static_cast<QComboBox*>(w); combo->isEditable())
            combo->setEditText(text);
        break;
    case ControlKind::StatusBar:
        static_cast<StatusBar*>(w)->setText(0, text);
        break;
    case ControlKind::List:
    case ControlKind::Picture:
    case ControlKind::ScrollBar:
        break;
    }
    --m_silent;
}

void Window::setTitle(const QString& title) { setWindowTitle(title); }

// Reads every text anew from the context, so calling it again relabels the whole window, menus and
// help bar included.
void Window::applyTexts()
{
    for (const ControlInfo& info : m_layout.controls) {
        if (info.textId >= 0)
            setText(info.id, m_context.text(info.textId));
    }
    if (m_layout.titleId >= 0)
        setWindowTitle(m_context.text(m_layout.titleId));
    // Bounded by both vectors, so a template menu without a built QMenu is skipped.
    for (std::size_t m = 0; m < m_layout.menus.size() && m < m_menus.size(); ++m) {
        const MenuInfo& info = m_layout.menus[m];
        if (info.textId >= 0)
            m_menus[m]->setTitle(m_context.text(info.textId));
        for (const MenuItemInfo& item : info.items) {
            if (!item.separator && item.textId >= 0)
                setMenuText(item.id, m_context.text(item.textId));
        }
    }
    retranslateHelpBar();
    // Sized after the menu titles change, because their width decides how many lines the menu bar
    // needs.
    layoutFrame();
}

void Window::layoutFrame()
{
    // The menu bar sits above the client area; the template's pixels are client pixels.
    int menuHeight = 0;
    if (m_menuBar) {
        menuHeight = m_menuBar->heightForWidth(m_layout.size.width());
        // When the bar reports no height for the width, its size hint is used instead.
        if (menuHeight <= 0)
            menuHeight = m_menuBar->sizeHint().height();
        m_menuBar->setGeometry(0, 0, m_layout.size.width(), menuHeight);
    }
    m_client->move(0, menuHeight);
    // For example, a 200x100 template with a 22-pixel menu bar gives a 200x122 window with the
    // client at y 22.
    setFixedSize(m_layout.size.width(), m_layout.size.height() + menuHeight);
}

bool Window::checked(int id) const { return checkState(id) == Qt::Checked; }

void Window::setChecked(int id, bool on) { setCheckState(id, on ? Qt::Checked : Qt::Unchecked); }

// Kinds are tried from most specific to most general; a missing id or a widget that is not a
// button gives Unchecked.
Qt::CheckState Window::checkState(int id) const
{
    QWidget* w = item(id);
    if (auto* flat = qobject_cast<FlatCheckButton*>(w))
        return flat->state();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->checkState();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isChecked() ? Qt::Checked : Qt::Unchecked;
    return Qt::Unchecked;
}

void Window::setCheckState(int id, Qt::CheckState state)
{
    QWidget* w = item(id);
    ++m_silent;
    if (auto* flat = qobject_cast<FlatCheckButton*>(w))
        flat->setState(state);
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        check->setCheckState(check->isTristate() || state != Qt::PartiallyChecked ? state : Qt::Checked);
    else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable())
        button->setChecked(state != Qt::Unchecked);
    --m_silent;
}

void Window::setItemEnabled(int id, bool on)
{
    if (QWidget* w = item(id))
        w->setEnabled(on);
}

bool Window::itemEnabled(int id) const
{
    QWidget* w = item(id);
    return w && w->isEnabled();
}

void Window::setItemVisible(int id, bool on)
{
    if (QWidget* w = item(id))
        w->setVisible(on);
}

// ---- menus

QMenu* Window::menu(int position) const
{
    // An out-of-range position gives null.
    return position >= 0 && position < static_cast<int>(m_menus.size()) ? m_menus[static_cast<std::size_t>(position)]
                                                                        : nullptr;
}

QAction* Window::menuItem(int command) const { return m_menuItems.value(command, nullptr); }

// An item with the same command is deleted first, so each command has at most one action. New
// items start unchecked.
QAction* Window::addMenuItem(QMenu* menu, int command, const QString& text)
{
    if (!menu)
        return nullptr;
    removeMenuItem(command);
    QAction* action = menu->addAction(text);
    action->setProperty(kDataProperty, false);
    // Triggering a checkable action toggles it; resetting it from the property keeps the mark the
    // window chose before the command is dispatched.
    connect(action, &QAction::triggered, this, [this, action, command] {
        // A menu item shows the check mark the window gives it, never one the click toggled.
        const bool on = action->property(kDataProperty).toBool();
        action->setCheckable(on);
        action->setChecked(on);
        dispatch(command, Notify::Clicked);
    });
    m_menuItems.insert(command, action);
    return action;
}

void Window::removeMenuItem(int command)
{
    // take removes the entry, and deleting the action also removes it from its menu.
    if (QAction* action = m_menuItems.take(command))
        delete action;
}

void Window::setMenuChecked(int command, bool on)
{
    if (QAction* action = menuItem(command)) {
        // The action is checkable only while on, so an unchecked item shows no check box.
        action->setProperty(kDataProperty, on);
        action->setCheckable(on);
        action->setChecked(on);
    }
}

void Window::setMenuText(int command, const QString& text)
{
    if (QAction* action = menuItem(command))
        action->setText(text);
}

// ---- placing windows

void placeWindow(const QWidget* dialog, QWidget* window, int x, int y)
{
    // Nothing moves when either widget is null.
    if (!dialog || !window)
        return;
    const QRect frame = dialog->frameGeometry();
    const QRect client = dialog->geometry();
    // For example, a 420x330 frame around a 400x300 client gives border 10 and top 20. The window
    // then moves to x + frame.left - 10, y + frame.top - 20.
    const int border = (frame.width() - client.width()) / 2;
    const int top = frame.height() - client.height() - border;
    window->move(x + frame.left() - border, y + frame.top() - top);
    window->update();
}

void centerOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is centred in the screen's available area. For example, an area of 1920x1040 at
    // the origin and a 400x300 frame give a move to (760, 370).
    window->move(area.center() - QRect(QPoint(), window->frameGeometry().size()).center());
}

} // namespace kesr::ui
