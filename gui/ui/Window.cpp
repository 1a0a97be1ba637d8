/*
 * Builds a QDialog from a dialog template and gives subclasses one id-based interface to its
 * controls, menus, help bar and event loops. Widget signals become dispatch(id, notify) calls;
 * these are dropped while the window's own setters raise m_silent and otherwise reach onCommand.
 * One application-wide event filter catches key and mouse events and hands them to the innermost
 * window on the routing stack, which turns them into InputEvent values for onInput, for its
 * companion windows too. Messages sent with post() arrive through event(), and runLoop runs a
 * nested QEventLoop until endLoop, a quit or the end of the session supplies its exit code.
 */
#include "ui/Window.h"

#include <algorithm>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSessionManager>

#include "ui/Context.h"
#include "ui/Resources.h"
#include "ui/Surface.h"
#include "ui/Texts.h"

namespace kesr::ui {

namespace {

// Message number reserved for postQuit; event() handles it apart from the window's own messages.
constexpr int kQuitMessage = -1;
// Client size used when a template cannot be found.
constexpr int kDefaultWidth = 200;
constexpr int kDefaultHeight = 100;
// Dynamic property on each menu action that holds whether the window wants it checked.
constexpr char kDataProperty[] = "kesrChecked";

// The event type is registered with Qt once and reused for every posted message.
QEvent::Type postedType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// A message posted to a window: it arrives after the events already queued.
class PostedEvent final : public QEvent {
public:
    PostedEvent(int message, std::intptr_t first, std::intptr_t second)
        : QEvent(postedType())
        , message(message)
        , first(first)
        , second(second)
    {
    }
    int message;
    std::intptr_t first;
    std::intptr_t second;
};

// Windows currently routing input, innermost last; Routing pushes and pops entries, and the Router
// reads the back one.
std::vector<Window*>& routingStack()
{
    static std::vector<Window*> stack;
    return stack;
}

// Windows whose runLoop is executing, so that endSession can end all of them.
std::vector<Window*>& runningLoops()
{
    static std::vector<Window*> loops;
    return loops;
}

// One application-wide filter hands input events to the innermost routing window.
class Router final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            break;
        default:
            // Everything but key and mouse events passes through untouched.
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(receiver);
        // With no routing window, the filter forwards nothing.
        if (!widget || routingStack().empty())
            return false;
        // An event a widget ignores travels on to its parents (as a copy for mouse
        // events): it is routed once, where it arrived first.
        const Signature signature = signatureOf(event);
        // Type, timestamp and key or global position stay equal while Qt passes an ignored event
        // up the parent chain. A match arriving at an ancestor of the last receiver is therefore
        // the same event, and it is let through unrouted.
        if (signature == m_last && m_lastReceiver && widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver))
            return false;
        m_last = signature;
        m_lastReceiver = widget;
        // The filter's result decides whether Qt delivers the event further; true means onInput
        // consumed it.
        return routingStack().back()->route(receiver, event);
    }

private:
    // What stays the same while an event travels to the parents.
    struct Signature {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        int key = 0;
        QPointF global;
        bool operator==(const Signature&) const = default;
    };

    static Signature signatureOf(QEvent* event)
    {
        Signature signature;
        signature.type = event->type();
        // Only key and mouse types get here, and all of them are input events, so the casts hold.
        signature.timestamp = static_cast<QInputEvent*>(event)->timestamp();
        if (signature.type == QEvent::KeyPress || signature.type == QEvent::KeyRelease)
            signature.key = static_cast<QKeyEvent*>(event)->key();
        else
            signature.global = static_cast<QMouseEvent*>(event)->globalPosition();
        return signature;
    }

    Signature m_last;
    // QPointer turns null when the last receiver is destroyed, which turns off the ancestor test.
    QPointer<QWidget> m_lastReceiver;
};

Router* router()
{
    // Created on first use as a child of the application object, which then owns it.
    static Router* instance = new Router(QCoreApplication::instance());
    return instance;
}

void connectSession()
{
#ifndef QT_NO_SESSIONMANAGER
    // Connects at most once per run, and only once a QGuiApplication exists; a later window tries
    // again if the first found none.
    static bool connected = false;
    if (connected || !qGuiApp)
        return;
    connected = true;
    // When the session manager asks for data to be saved, every running loop ends with its session
    // code.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [](QSessionManager&) { Window::endSession(); });
#endif
}

// An empty layout with only a default size, so a window whose template is missing still opens.
Template missingTemplate(int number)
{
    Template layout;
    layout.number = number;
    layout.size = QSize(kDefaultWidth, kDefaultHeight);
    return layout;
}

} // namespace

// The lambda picks the template before the delegated constructor runs; a missing template gives a
// 200x100 window with no controls.
Window::Window(Context& context, int templateNumber, QWidget* parent)
    : Window(context, [templateNumber] {
        const Template* found = findTemplate(templateNumber);
        return found ? *found : missingTemplate(templateNumber);
    }(), parent)
{
}

Window::Window(Context& context, const Template& layout, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_layout(layout)
{
    connectSession();
    build();
}

Window::~Window()
{
    // A destroyed window leaves both stacks and the companion lists of the windows still routing,
    // so no stale pointer is routed to or ended.
    auto& stack = routingStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    auto& loops = runningLoops();
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
    for (Window* window : routingStack())
        window->removeCompanion(this);
    // The dialog still hides itself after this, and a control may report then (an
    // editable combo matches its text when it loses the focus); nobody is left to hear it.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void Window::build()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());

    // One QMenu per template menu, in order, so menu(position) and applyTexts can pair them by
    // index; their texts are filled in later by applyTexts.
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
    // Controls live in m_client, whose origin is the template's (0, 0); layoutFrame moves it below
    // the menu bar.
    m_client = new QWidget(this);
    m_client->setGeometry(QRect(QPoint(0, 0), m_layout.size));

    // A new button group starts at the first radio and at each radio marked groupStart; radios
    // separated by other controls still join the current group.
    QButtonGroup* radios = nullptr;
    for (const ControlInfo& info : m_layout.controls) {
        QWidget* widget = createControl(info, m_client);
        if (info.kind == ControlKind::Radio) {
            if (!radios || info.groupStart)
                radios = new QButtonGroup(this);
            radios->addButton(static_cast<QRadioButton*>(widget));
        }
        widget->setGeometry(info.rect);
        // m_ids maps each widget back to its id for idOf.
        m_ids.insert(widget, info.id);
    }
    // Group boxes are frames drawn behind their neighbours; they take no clicks.
    for (const ControlInfo& info : m_layout.controls) {
        // Done once every control exists, so each box is lowered beneath all its siblings,
        // including those created after it.
        if (info.kind == ControlKind::Group)
            m_controls[info.id].widget->lower();
    }
    // Mouse tracking lets move events arrive without a pressed button, which updateHelp needs to
    // follow the pointer.
    setMouseTracking(true);
    for (QWidget* child : findChildren<QWidget*>())
        child->setMouseTracking(true);
    // applyTexts also sizes the frame, so it has to run after the menu bar and client area exist.
    applyTexts();
}

QWidget* Window::createControl(const ControlInfo& info, QWidget* parent)
{
    // operator[] creates the entry; a second control with the same id overwrites the first one's
    // info and widget here.
    Control& entry = m_controls[info.id];
    // Points into m_layout.controls, so that vector must not change while the window lives.
    entry.info = &info;
    const int id = info.id;
    QWidget* widget = nullptr;
    switch (info.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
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
            if (info.limit > 0)
                edit->setMaxLength(info.limit);
            // textEdited fires only for typing, not for setText, so the program's own changes are
            // not reported as edits.
            connect(edit, &QLineEdit::textEdited, this, [this, id] { dispatch(id, Notify::EditChanged); });
            widget = edit;
        }
        break;
    case ControlKind::Button: {
        auto* button = new QPushButton(parent);
        // Only the template's default button answers Enter, as in every dialog of the editor.
        button->setAutoDefault(false);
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
        // Clicks pass through the frame to whatever lies under it.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = group;
        break;
    }
    case ControlKind::List: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (info.ownerDrawn) {
            // The delegate paints rows with the painter given by setRowPainter; rows that were
            // selected and rows that were deselected are both passed to markSelectionChange.
            entry.rows = new RowDelegate(info.rowHeight, list);
            list->setItemDelegate(entry.rows);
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
            entry.rows = new RowDelegate(info.rowHeight, parent);
            combo = new OwnerDrawnCombo(entry.rows, parent);
            // The delegate was created before the combo existed; reparenting it makes the combo
            // its owner.
            entry.rows->setParent(combo);
        } else {
            combo = new QComboBox(parent);
        }
        if (info.editable) {
            combo->setEditable(true);
            // NoInsert keeps typed text out of the list, so Enter adds no row.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // Without a limit, the field takes up to 32767 characters.
            combo->lineEdit()->setMaxLength(info.limit > 0 ? info.limit : 32767);
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, id] { dispatch(id, Notify::EditChanged); });
        }
        combo->setMaxVisibleItems(12);
        // This also fires when addRow, clearRows or setCurrentRow move the index, but those raise
        // m_silent, so dispatch drops it.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id] { dispatch(id, Notify::SelectionChanged); });
        widget = combo;
        break;
    }
    case ControlKind::Picture: {
        auto* picture = new Picture(parent);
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
    case ControlKind::StatusBar: {
        auto* bar = new StatusBar(parent);
        bar->setParts(info.parts);
        widget = bar;
        break;
    }
    }
    // build sets this widget's geometry and records it in m_ids.
    entry.widget = widget;
    return widget;
}

const Window::Control* Window::control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

QWidget* Window::item(int id) const
{
    const Control* entry = control(id);
    return entry ? entry->widget : nullptr;
}

int Window::idOf(const QWidget* widget) const
{
    // Walks from the widget up through its parents, so an event on a list's viewport or a combo's
    // inner field maps to the control that contains it; anything outside every control is
    // kBackground.
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        const auto it = m_ids.constFind(w);
        if (it != m_ids.constEnd())
            return it.value();
    }
    return kBackground;
}

std::vector<int> Window::ids() const
{
    std::vector<int> out;
    for (const ControlInfo& info : m_layout.controls)
        out.push_back(info.id);
    return out;
}

// Read-only edits and non-editable combos are not fields, so they never become the pending field.
bool Window::isEditField(int id) const
{
    const Control* entry = control(id);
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
    case ControlKind::Label: return static_cast<QLabel*>(w)->text();
    case ControlKind::Edit:
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            return edit->toPlainText();
        return static_cast<QLineEdit*>(w)->text();
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::FlatCheck: return static_cast<QAbstractButton*>(w)->text();
    case ControlKind::Group: return static_cast<QGroupBox*>(w)->title();
    case ControlKind::Combo: return static_cast<QComboBox*>(w)->currentText();
    case ControlKind::List: {
        // A list has no text of its own; the text of its current row stands in.
        const QListWidgetItem* current = static_cast<QListWidget*>(w)->currentItem();
        return current ? current->text() : QString();
    }
    // The text of the status bar's first part.
    case ControlKind::StatusBar: return static_cast<StatusBar*>(w)->text(0);
    case ControlKind::Picture: return {};
    }
    return {};
}

void Window::setText(int id, const QString& text)
{
    const Control* entry = control(id);
    if (!entry)
        return;
    QWidget* w = entry->widget;
    // m_silent is counted up and down rather than set, so nested setters restore it correctly, and
    // any signal these widgets raise meanwhile reaches no onCommand.
    ++m_silent;
    switch (entry->info->kind) {
    case ControlKind::Label: static_cast<QLabel*>(w)->setText(text); break;
    case ControlKind::Edit:
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            edit->setPlainText(text);
        else
            static_cast<QLineEdit*>(w)->setText(text);
        break;
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::FlatCheck: static_cast<QAbstractButton*>(w)->setText(text); break;
    case ControlKind::Group: static_cast<QGroupBox*>(w)->setTitle(text); break;
    case ControlKind::Combo:
        // A drop-down that cannot be edited ignores setText; the text it shows comes only from its
        // current row.
        if (auto* combo = static_cast<QComboBox*>(w); combo->isEditable())
            combo->setEditText(text);
        break;
    case ControlKind::StatusBar: static_cast<StatusBar*>(w)->setText(0, text); break;
    case ControlKind::List:
    case ControlKind::Picture: break;
    }
    --m_silent;
}

void Window::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void Window::applyTexts()
{
    for (const ControlInfo& info : m_layout.controls) {
        if (info.textId >= 0)
            setText(info.id, m_context.text(info.textId));
    }
    if (m_layout.titleId >= 0)
        setWindowTitle(m_context.text(m_layout.titleId));
    for (std::size_t m = 0; m < m_layout.menus.size() && m < m_menus.size(); ++m) {
        const MenuInfo& info = m_layout.menus[m];
        if (info.textId >= 0)
            m_menus[m]->setTitle(m_context.text(info.textId));
        for (const MenuItemInfo& item : info.items) {
            if (!item.separator && item.textId >= 0)
                setMenuText(item.id, m_context.text(item.textId));
        }
    }
    // Menu titles can change the menu bar's height, so the frame is sized again after the texts
    // change.
    layoutFrame();
}

void Window::layoutFrame()
{
    // The menu bar sits above the client area; the template's pixels are client pixels.
    int menuHeight = 0;
    if (m_menuBar) {
        // heightForWidth can wrap menus onto extra rows; when it gives no answer, the size hint
        // stands in.
        menuHeight = m_menuBar->heightForWidth(m_layout.size.width());
        if (menuHeight <= 0)
            menuHeight = m_menuBar->sizeHint().height();
        m_menuBar->setGeometry(0, 0, m_layout.size.width(), menuHeight);
    }
    m_client->move(0, menuHeight);
    // The window is fixed at the template size plus the menu bar, so the user cannot resize it.
    setFixedSize(m_layout.size.width(), m_layout.size.height() + menuHeight);
}

bool Window::checked(int id) const
{
    return checkState(id) == Qt::Checked;
}

void Window::setChecked(int id, bool on)
{
    setCheckState(id, on ? Qt::Checked : Qt::Unchecked);
}

Qt::CheckState Window::checkState(int id) const
{
    QWidget* w = item(id);
    // A flat check reports its own three-way state, a check box may be partly checked, and any
    // other button is simply on or off.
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
    // A two-state check box asked to be partly checked becomes checked. Radios and other checkable
    // buttons turn on for anything but Unchecked, and a button that cannot be checked is left
    // alone.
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

// ---- lists and combos

int Window::insertPosition(int id, const QString& text) const
{
    // The first row that sorts after the new one, ignoring case like the system's sorted lists.
    int low = 0;
    // Upper-bound search, so equal texts go after the rows already there. With rows "apple",
    // "Banana", "cherry" and new text "banana", mid 1 compares equal and low becomes 2; "cherry"
    // sorts after, so the new row goes in at 2.
    int high = rowCount(id);
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(rowText(id, mid), text, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void Window::clearRows(int id)
{
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id))
        list->clear();
    else if (auto* combo = itemAs<QComboBox>(id))
        combo->clear();
    --m_silent;
}

int Window::addRow(int id, const QString& text, std::int64_t data)
{
    const Control* entry = control(id);
    if (!entry)
        return -1;
    // A sorted control takes the row found by the search and others append; the returned row is
    // where the text landed, or -1 for an unknown id.
    const int row = entry->info->sorted ? insertPosition(id, text) : rowCount(id);
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id)) {
        auto* item = new QListWidgetItem(text);
        // The data is stored as a 64-bit value under Qt::UserRole for lists and as item data for
        // combos, and rowData reads it back.
        item->setData(Qt::UserRole, QVariant::fromValue<qint64>(data));
        list->insertItem(row, item);
    } else if (auto* combo = itemAs<QComboBox>(id)) {
        combo->insertItem(row, text, QVariant::fromValue<qint64>(data));
    }
    --m_silent;
    return row;
}

int Window::rowCount(int id) const
{
    if (auto* list = itemAs<QListWidget>(id))
        return list->count();
    if (auto* combo = itemAs<QComboBox>(id))
        return combo->count();
    return 0;
}

QString Window::rowText(int id, int row) const
{
    if (auto* list = itemAs<QListWidget>(id)) {
        const QListWidgetItem* item = list->item(row);
        return item ? item->text() : QString();
    }
    if (auto* combo = itemAs<QComboBox>(id))
        return row >= 0 && row < combo->count() ? combo->itemText(row) : QString();
    return {};
}

void Window::setRowText(int id, int row, const QString& text)
{
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id)) {
        if (QListWidgetItem* item = list->item(row))
            item->setText(text);
    } else if (auto* combo = itemAs<QComboBox>(id)) {
        if (row >= 0 && row < combo->count())
            combo->setItemText(row, text);
    }
    --m_silent;
}

std::int64_t Window::rowData(int id, int row) const
{
    if (auto* list = itemAs<QListWidget>(id)) {
        const QListWidgetItem* item = list->item(row);
        return item ? item->data(Qt::UserRole).toLongLong() : 0;
    }
    if (auto* combo = itemAs<QComboBox>(id))
        return row >= 0 && row < combo->count() ? combo->itemData(row).toLongLong() : 0;
    return 0;
}

int Window::findRow(int id, std::int64_t data) const
{
    // Linear search; with duplicate data the first row wins, and -1 means no row holds it.
    const int count = rowCount(id);
    for (int row = 0; row < count; ++row) {
        if (rowData(id, row) == data)
            return row;
    }
    return -1;
}

int Window::currentRow(int id) const
{
    // A list reports a row only when its current item is also selected, so a cleared selection
    // gives -1 even while Qt keeps a current item.
    if (auto* list = itemAs<QListWidget>(id))
        return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
    if (auto* combo = itemAs<QComboBox>(id))
        return combo->currentIndex();
    return -1;
}

void Window::setCurrentRow(int id, int row)
{
    ++m_silent;
    if (auto* list = itemAs<QListWidget>(id)) {
        // Out of range, -1 included, leaves a list with nothing selected and no current item, and
        // a combo with no current index.
        if (row >= 0 && row < list->count()) {
            list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        } else {
            list->clearSelection();
            list->setCurrentItem(nullptr);
        }
    } else if (auto* combo = itemAs<QComboBox>(id)) {
        combo->setCurrentIndex(row >= 0 && row < combo->count() ? row : -1);
    }
    --m_silent;
}

int Window::topRow(int id) const
{
    if (auto* list = itemAs<QListWidget>(id)) {
        // The row under the viewport's top-left corner; an empty list or a blank area gives 0
        // rather than -1.
        const int row = list->indexAt(QPoint(0, 0)).row();
        return std::max(row, 0);
    }
    return 0;
}

void Window::setTopRow(int id, int row)
{
    if (auto* list = itemAs<QListWidget>(id)) {
        if (QListWidgetItem* item = list->item(row))
            list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    }
}

int Window::rowAt(int id, QPoint pos) const
{
    // pos is in the list's own coordinates and is moved into its viewport before the lookup; -1
    // when no row is there.
    if (auto* list = itemAs<QListWidget>(id))
        return list->indexAt(list->viewport()->mapFrom(list, pos)).row();
    return -1;
}

void Window::setRowPainter(int id, RowPainter painter)
{
    const Control* entry = control(id);
    // Only owner-drawn lists and combos have a delegate; for any other control nothing happens.
    if (!entry || !entry->rows)
        return;
    entry->rows->setPainter(std::move(painter));
    redrawRows(id);
}

void Window::redrawRows(int id)
{
    if (auto* list = itemAs<QListWidget>(id))
        list->viewport()->update();
    else if (auto* combo = itemAs<QComboBox>(id)) {
        combo->update();
        // A combo's closed field and its open list view are separate widgets, so both are
        // repainted.
        combo->view()->viewport()->update();
    }
}

// ---- pictures

void Window::setPicture(int id, const QImage& image)
{
    if (auto* picture = itemAs<Picture>(id))
        picture->setImage(image);
}

void Window::updatePicture(int id, const Surface& surface, const QRect& rect)
{
    // Only rect is passed on, so that only the changed area is copied again.
    if (auto* picture = itemAs<Picture>(id))
        picture->updateRect(surface.image(), rect);
}

// ---- menus

QMenu* Window::menu(int position) const
{
    return position >= 0 && position < static_cast<int>(m_menus.size()) ? m_menus[static_cast<std::size_t>(position)]
                                                                         : nullptr;
}

QAction* Window::menuItem(int command) const
{
    return m_menuItems.value(command, nullptr);
}

QAction* Window::addMenuItem(QMenu* menu, int command, const QString& text)
{
    if (!menu)
        return nullptr;
    // One action per command: an earlier item with the same command is deleted first.
    removeMenuItem(command);
    QAction* action = menu->addAction(text);
    // Starts unchecked; this property, not Qt's toggle, holds the state the window wants.
    action->setProperty(kDataProperty, false);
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
    // take() removes the action from the map, so menuItem(command) returns null afterwards;
    // deleting the action also removes it from its menu.
    if (QAction* action = m_menuItems.take(command))
        delete action;
}

void Window::setMenuChecked(int command, bool on)
{
    if (QAction* action = menuItem(command)) {
        action->setProperty(kDataProperty, on);
        // An unchecked item is made non-checkable, so it shows no empty box.
        action->setCheckable(on);
        action->setChecked(on);
    }
}

void Window::setMenuText(int command, const QString& text)
{
    if (QAction* action = menuItem(command))
        action->setText(text);
}

// ---- help bar

void Window::setHelpTexts(std::vector<std::pair<int, int>> table)
{
    // The table replaces any earlier one; with repeated ids, the last pair wins.
    m_helpTexts.clear();
    for (const auto& [id, textId] : table)
        m_helpTexts[id] = textId;
    // kBackground - 1 differs from kBackground, so the next move over the background is looked up
    // again.
    m_lastHelpControl = kBackground - 1;
}

QString Window::statusText(int part) const
{
    // kHelpBar is the id the help bar is expected to have; in windows without one these calls do
    // nothing.
    auto* bar = itemAs<StatusBar>(kHelpBar);
    return bar ? bar->text(part) : QString();
}

void Window::setStatusText(int part, const QString& text)
{
    if (auto* bar = itemAs<StatusBar>(kHelpBar))
        bar->setText(part, text);
}

void Window::setStatusParts(std::vector<int> rightEdges)
{
    if (auto* bar = itemAs<StatusBar>(kHelpBar))
        bar->setParts(std::move(rightEdges));
}

void Window::updateHelp(int id)
{
    // The text changes only when the pointer reaches another control and the text differs.
    if (id == m_lastHelpControl)
        return;
    // Remembered even without a help text, so a control with no entry leaves the previous text
    // standing until the pointer reaches one that has an entry.
    m_lastHelpControl = id;
    const auto it = m_helpTexts.find(id);
    if (it == m_helpTexts.end())
        return;
    const QString help = m_context.text(it->second);
    // Writing only on change avoids repainting the bar on every move.
    if (statusText(0) != help)
        setStatusText(0, help);
}

// ---- fields

void Window::commitPending()
{
    // Cleared before commitField runs, so a commit that leads to another commit finds nothing
    // pending.
    const int field = m_pendingField;
    m_pendingField = -1;
    if (field != -1)
        commitField(field);
}

BoundedResult Window::readBounded(
    int id, std::int64_t current, std::int64_t min, std::int64_t max, bool isSigned, FieldWidth width)
{
    // The typed text is cut to kBoundedTextLength characters before it is checked.
    const QString typed = text(id).left(kBoundedTextLength);
    BoundedResult result = applyBoundedNumber(toCp1252(typed), current, min, max, isSigned, width);
    // When applyBoundedNumber returns a corrected text, it replaces the field's text; setText
    // raises m_silent, so this sends no edit notification.
    if (result.text)
        setText(id, fromCp1252(*result.text));
    return result;
}

// ---- commands and routing

void Window::dispatch(int id, Notify notify)
{
    if (m_silent > 0)
        return;
    const Control* entry = control(id);
    // Controls marked commit first commit the field being typed in, so onCommand sees its value.
    if (entry && entry->info->commit)
        commitPending();
    onCommand(id, notify);
}

// The default handlers do nothing, and onInput's false leaves each event to Qt.
void Window::onCommand(int, Notify) {}
void Window::onMessage(int, std::intptr_t, std::intptr_t) {}
bool Window::onInput(const InputEvent&) { return false; }
void Window::onRowClick(int, int, QPoint) {}
void Window::commitField(int) {}

void Window::reject()
{
    // Escape ends up in reject(); instead of closing the window, it becomes a Cancel command that
    // the subclass decides on.
    dispatch(kCommandCancel, Notify::Clicked);
}

void Window::closeEvent(QCloseEvent* event)
{
    // The close button likewise only sends Cancel; the window stays open unless the handler ends
    // it.
    event->ignore();
    dispatch(kCommandCancel, Notify::Clicked);
}

void Window::addCompanion(Window* companion)
{
    // Null, the window itself and duplicates are ignored.
    if (companion && companion != this
        && std::find(m_companions.begin(), m_companions.end(), companion) == m_companions.end())
        m_companions.push_back(companion);
}

void Window::removeCompanion(Window* companion)
{
    m_companions.erase(std::remove(m_companions.begin(), m_companions.end(), companion), m_companions.end());
}

bool Window::route(QObject* receiver, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return false;
    // The event belongs to the top-level window that contains the widget; events for windows that
    // are neither this one nor a companion pass through unrouted.
    QWidget* top = widget->window();
    if (top == this)
        return routeOwn(widget, event);
    for (Window* companion : m_companions) {
        if (top == companion)
            return companion->routeOwn(widget, event);
    }
    return false;
}

bool Window::routeOwn(QWidget* target, QEvent* event)
{
    InputEvent input;
    input.control = idOf(target);
    // Mouse positions are given relative to the control, or to the client area for the background.
    QWidget* controlWidget = input.control == kBackground ? m_client : item(input.control);

    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        input.kind = InputEvent::Kind::KeyDown;
        input.key = key->key();
        input.modifiers = key->modifiers();
        // Typing into another control commits the field left behind before the new one becomes
        // pending.
        if (m_pendingField != -1 && m_pendingField != input.control)
            commitPending();
        if (isEditField(input.control))
            m_pendingField = input.control;
        break;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        input.kind = InputEvent::Kind::KeyUp;
        input.key = key->key();
        input.modifiers = key->modifiers();
        // Every key release commits the pending field, or failing that the edit field under the
        // key, so values are checked as they are typed.
        const int field = m_pendingField != -1 ? m_pendingField : isEditField(input.control) ? input.control : -1;
        if (field != -1)
            commitField(field);
        break;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is taken from the global point, because the target may be an inner child of
        // the control, such as a list's viewport.
        const QPoint global = mouse->globalPosition().toPoint();
        input.pos = controlWidget->mapFromGlobal(global);
        input.button = mouse->button();
        input.modifiers = mouse->modifiers();
        if (event->type() == QEvent::MouseMove) {
            input.kind = InputEvent::Kind::MouseMove;
            updateHelp(input.control);
        } else if (event->type() == QEvent::MouseButtonPress) {
            input.kind = InputEvent::Kind::ButtonDown;
            auto* list = qobject_cast<QListWidget*>(controlWidget);
            // A left press inside a list's viewport also reports the row and the point within that
            // row, before onInput. For example, with 16-pixel rows a press at viewport y 37 gives
            // row 2 and y 5.
            if (list && input.button == Qt::LeftButton && (list->viewport() == target || list->viewport()->isAncestorOf(target))) {
                const QPoint inView = list->viewport()->mapFromGlobal(global);
                const QModelIndex index = list->indexAt(inView);
                if (index.isValid())
                    onRowClick(input.control, index.row(), inView - list->visualRect(index).topLeft());
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            input.kind = InputEvent::Kind::ButtonUp;
        } else {
            input.kind = InputEvent::Kind::DoubleClick;
        }
        break;
    }
    default:
        return false;
    }
    return onInput(input);
}

// ---- loops

bool Window::event(QEvent* event)
{
    // Only PostedEvent values carry this type; everything else is an ordinary dialog event.
    if (event->type() != postedType())
        return QDialog::event(event);
    const auto* posted = static_cast<PostedEvent*>(event);
    switch (posted->message) {
    case kMessageEnd: endLoop(kCodeEnd); break;
    case kMessageSwitch: endLoop(kCodeSwitch); break;
    case kQuitMessage:
        // With no running loop, the quit is kept and makes the next runLoop return its quit code
        // at once.
        if (m_loop)
            endLoop(m_codes.quit);
        else
            m_quitPending = true;
        break;
    default: onMessage(posted->message, posted->first, posted->second); break;
    }
    return true;
}

void Window::post(int message, std::intptr_t first, std::intptr_t second)
{
    // Qt takes ownership of the posted event and delivers it after the events already queued.
    QCoreApplication::postEvent(this, new PostedEvent(message, first, second));
}

void Window::postQuit()
{
    post(kQuitMessage);
}

void Window::endLoop(int code)
{
    // When called before a loop runs, the first code is stored, and the next runLoop returns it
    // without running.
    if (!m_loop) {
        if (!m_endCode)
            m_endCode = code;
        return;
    }
    // The first ending wins: a loop suspended under another one may be told twice.
    if (m_ending)
        return;
    m_ending = true;
    m_loop->exit(code);
}

int Window::runLoop(LoopCodes codes)
{
    // A window runs one loop at a time; a nested call returns -1.
    if (m_loop)
        return -1;
    // Stored first, so the quit message and endSession use the codes of this call.
    m_codes = codes;
    if (m_endCode) {
        const int code = *m_endCode;
        m_endCode.reset();
        return code;
    }
    if (m_quitPending) {
        m_quitPending = false;
        return codes.quit;
    }
    QEventLoop loop;
    m_loop = &loop;
    // Reset for each loop, so the ending of a finished loop does not block the next one.
    m_ending = false;
    int code = 0;
    {
        // Routing and the runningLoops entry last only as long as exec; both are undone before
        // m_loop is cleared.
        Routing routing(*this);
        runningLoops().push_back(this);
        code = loop.exec();
        auto& loops = runningLoops();
        loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
    }
    m_loop = nullptr;
    return code;
}

int Window::runModal()
{
    // A modal exec routes input through this window as runLoop does, but it ends through endModal.
    Routing routing(*this);
    return exec();
}

void Window::endModal(int code)
{
    done(code);
}

void Window::endSession()
{
    // Iterates over a snapshot of the running loops; each one ends with its own session code, and
    // endLoop lets only the first ending of each loop take effect.
    const std::vector<Window*> loops = runningLoops();
    for (Window* window : loops)
        window->endLoop(window->m_codes.session);
}

Window::Routing::Routing(Window& window)
    : m_window(window)
{
    auto& stack = routingStack();
    // The filter is installed when the first window starts routing and removed when the last one
    // stops.
    if (stack.empty())
        QCoreApplication::instance()->installEventFilter(router());
    stack.push_back(&window);
}

Window::Routing::~Routing()
{
    auto& stack = routingStack();
    // The last entry for this window is erased, not the first, because the same window may be on
    // the stack more than once; std::next(it).base() turns the reverse iterator into the matching
    // forward one.
    const auto it = std::find(stack.rbegin(), stack.rend(), &m_window);
    if (it != stack.rend())
        stack.erase(std::next(it).base());
    // The application object may already be gone at shutdown.
    if (stack.empty() && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(router());
}

// ---- placing windows

void placeWindow(const QWidget* dialog, QWidget* window, int x, int y)
{
    if (!dialog || !window)
        return;
    const QRect frame = dialog->frameGeometry();
    const QRect client = dialog->geometry();
    // border is the width of one side frame, and top is the title bar plus the top frame, taking
    // the two side borders as equal.
    const int border = (frame.width() - client.width()) / 2;
    const int top = frame.height() - client.height() - border;
    // Moves window's frame so that its client area, if it has the same decorations, lands x, y
    // pixels from the dialog frame's top-left. With the dialog frame at (100, 50), border 4 and
    // top 30, x 10 and y 20 move it to (106, 40).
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
    // Puts the frame's centre on the centre of the screen's available area, the part not taken by
    // panels such as a taskbar.
    window->move(area.center() - QRect(QPoint(), window->frameGeometry().size()).center());
}

} // namespace kesr::ui
