#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kesr::ui {

// A dialog template: the window's controls as data, one JSON file per dialog,
// embedded as :/templates/<number>.json. Captions and titles are text ids of the
// language table; every control is reached by its numeric id.
enum class ControlKind {
    Label,     // static text; "align": left/center/right, "frame": sunken box
    Edit,      // one-line field; "limit", "readOnly", "multiline", "digits" (takes nothing but 0-9)
    Button,    // push button; "default", "commit" (commit the pending field before the command)
    Check,     // check box; "threeState"
    Radio,     // radio button; "groupStart" opens a new group of exclusive buttons
    Group,     // group box (a frame with a caption)
    List,      // list box; "ownerDrawn" + "rowHeight", "sorted"
    Combo,     // drop-down list, or with "editable" a field with a list; "ownerDrawn" + "rowHeight", "sorted"
    Picture,   // shows a surface or "bitmap" N
    FlatCheck, // small flat button drawn as a ticked, empty or greyed check box
    StatusBar, // help bar; "parts": right edges, 0 or less counts from the right edge
    ScrollBar, // scroll bar, horizontal when wider than high; "range": [min, max], "page": page step
};

struct ControlInfo {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    QRect rect;
    int textId = -1; // -1: no caption
    int helpId = -1; // help bar text while the pointer is over the control; -1: none
    bool bold = false;
    int limit = 0; // characters an edit field takes; 0 for no limit
    int rowHeight = 0;
    int bitmap = 0;
    bool readOnly = false;
    bool multiline = false;
    bool digits = false;
    bool ownerDrawn = false;
    bool sorted = false;
    bool editable = false;
    bool threeState = false;
    bool groupStart = false;
    bool isDefault = false;
    bool commit = false;
    bool frame = false;
    Qt::Alignment align = Qt::AlignLeft;
    std::vector<int> parts;
    std::vector<int> range; // scroll bar: min, max
    int page = 1;           // scroll bar: page step
};

struct MenuItemInfo {
    int id = 0; // command; 0 for a separator
    int textId = -1;
    bool separator = false;
};

struct MenuInfo {
    int textId = -1;
    std::vector<MenuItemInfo> items;
};

struct Template {
    int number = 0;
    bool testOnly = false; // a template the program itself never opens
    int titleId = -1;
    int helpId = -1; // help bar text over the window's background
    QSize size;      // client size in pixels
    std::vector<MenuInfo> menus;
    std::vector<ControlInfo> controls;

    const ControlInfo* control(int id) const;
};

// Parses a template; on failure returns none and says why in `error`.
// Unknown keys are errors, so that a misspelt style never passes silently.
std::optional<Template> parseTemplate(const QByteArray& json, QString* error = nullptr);

// The embedded template `number`, parsed once and kept; none if it is missing or broken.
const Template* findTemplate(int number, QString* error = nullptr);

// Numbers of every embedded template, ascending.
std::vector<int> templateNumbers();

} // namespace kesr::ui
