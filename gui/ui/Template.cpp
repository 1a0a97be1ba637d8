/*
 * Turns a dialog template's JSON into a Template and serves the embedded templates by number.
 * parseTemplate checks the root keys, then hands each menu and control object to a Reader. The
 * Reader fills in defaults for absent keys and records every bad key, type or value instead of
 * stopping, and a Template is returned only when that list stays empty. findTemplate reads
 * :/templates/<number>.json, checks the number the file claims, and keeps each successful parse
 * for the rest of the run. templateNumbers lists the numbers from the file names.
 */
#include "ui/Template.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kesr::ui {

namespace {

const char* const kTemplateFolder = ":/templates";

// Pairs each kind's JSON spelling with its enum value for the lookup in control().
struct KindName {
    const char* name;
    ControlKind kind;
};

// The "kind" string must match one of these names exactly, case included.
constexpr KindName kKinds[] = {
    {"label", ControlKind::Label},
    {"edit", ControlKind::Edit},
    {"button", ControlKind::Button},
    {"check", ControlKind::Check},
    {"radio", ControlKind::Radio},
    {"group", ControlKind::Group},
    {"list", ControlKind::List},
    {"combo", ControlKind::Combo},
    {"picture", ControlKind::Picture},
    {"flatcheck", ControlKind::FlatCheck},
    {"statusbar", ControlKind::StatusBar},
    {"scrollbar", ControlKind::ScrollBar},
};

// Reads a template object and collects every fault instead of stopping at the first.
class Reader {
public:
    // Faults in the order they are found, each prefixed with where it was found, such as "control
    // 12" or "menu #0".
    QStringList errors;

    // The keys are compared as they stand in the program, without building a list of
    // strings for every control of every window.
    void checkKeys(const QJsonObject& object, std::initializer_list<const char*> allowed, const QString& where)
    {
        // Every key present in the object is checked; keys that are allowed but absent are not
        // reported here.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            if (std::none_of(
                    allowed.begin(), allowed.end(), [&](const char* name) { return key == QLatin1String(name); }))
                errors << QStringLiteral("%1: unknown key \"%2\"").arg(where, key);
        }
    }

    int integer(const QJsonObject& object, const char* key, int fallback, const QString& where)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        // An absent key quietly takes the fallback; a present but wrong value is reported and also
        // yields the fallback.
        if (value.isUndefined())
            return fallback;
        // Whole numbers only. toInt() gives 0 for a value that is not an integer within int range,
        // so 3.5 and 3e10 both differ from their toInt() and fail, while 3.0 passes as 3.
        if (!value.isDouble() || value.toDouble() != static_cast<double>(value.toInt())) {
            errors << QStringLiteral("%1: \"%2\" must be a whole number").arg(where, QLatin1String(key));
            return fallback;
        }
        return value.toInt();
    }

    bool flag(const QJsonObject& object, const char* key, const QString& where)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return false;
        // Only JSON true or false count; 1 or "true" are errors.
        if (!value.isBool()) {
            errors << QStringLiteral("%1: \"%2\" must be true or false").arg(where, QLatin1String(key));
            return false;
        }
        return value.toBool();
    }

    std::vector<int> integers(const QJsonObject& object, const char* key, const QString& where)
    {
        std::vector<int> out;
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return out;
        if (!value.isArray()) {
            errors << QStringLiteral("%1: \"%2\" must be a list of numbers").arg(where, QLatin1String(key));
            return out;
        }
        for (const QJsonValue& item : value.toArray()) {
            // Any item that is not a number empties the whole result, so a bad rect or range also
            // fails the size checks that follow.
            if (!item.isDouble()) {
                errors << QStringLiteral("%1: \"%2\" must be a list of numbers").arg(where, QLatin1String(key));
                return {};
            }
            out.push_back(item.toInt());
        }
        return out;
    }

    ControlInfo control(const QJsonObject& object, const QSize& client, int index)
    {
        ControlInfo info;
        // Until the id is read, messages name the control by its position; after that they name it
        // by its id, which is 0 when the id is missing.
        QString where = QStringLiteral("control #%1").arg(index);
        info.id = integer(object, "id", 0, where);
        where = QStringLiteral("control %1").arg(info.id);
        checkKeys(object,
            {"id", "kind", "rect", "text", "help", "bold", "limit", "rowHeight", "bitmap", "readOnly", "multiline",
                "digits", "ownerDrawn", "sorted", "editable", "threeState", "groupStart", "default", "commit", "frame",
                "align", "parts", "range", "page"},
            where);
        if (!object.contains(QLatin1String("id")))
            errors << where + QStringLiteral(": no id");

        // A missing or non-string kind reads as an empty string and is reported as an unknown
        // kind; the control then stays a Label.
        const QString kind = object.value(QLatin1String("kind")).toString();
        const auto found = std::find_if(
            std::begin(kKinds), std::end(kKinds), [&](const KindName& k) { return kind == QLatin1String(k.name); });
        if (found == std::end(kKinds))
            errors << QStringLiteral("%1: unknown kind \"%2\"").arg(where, kind);
        else
            info.kind = found->kind;

        // A status bar may leave out rect and then spans the bottom kStatusBarHeight pixels of the
        // client area: a 400x300 client gives (0, 280, 400, 20). This relies on parseTemplate
        // reading size before the controls.
        const std::vector<int> rect = integers(object, "rect", where);
        if (rect.size() == 4)
            info.rect = QRect(rect[0], rect[1], rect[2], rect[3]);
        else if (info.kind == ControlKind::StatusBar && rect.empty())
            info.rect = QRect(0, client.height() - kStatusBarHeight, client.width(), kStatusBarHeight);
        else
            errors << where + QStringLiteral(": \"rect\" must be [x, y, width, height]");
        // After a bad rect, the default empty QRect also triggers this check, so one mistake gives
        // two messages.
        if (info.rect.width() <= 0 || info.rect.height() <= 0)
            errors << where + QStringLiteral(": empty rectangle");

        info.textId = integer(object, "text", -1, where);
        info.helpId = integer(object, "help", -1, where);
        info.bold = flag(object, "bold", where);
        info.limit = integer(object, "limit", 0, where);
        info.rowHeight = integer(object, "rowHeight", 0, where);
        info.bitmap = integer(object, "bitmap", 0, where);
        info.readOnly = flag(object, "readOnly", where);
        info.multiline = flag(object, "multiline", where);
        info.digits = flag(object, "digits", where);
        info.ownerDrawn = flag(object, "ownerDrawn", where);
        info.sorted = flag(object, "sorted", where);
        info.editable = flag(object, "editable", where);
        info.threeState = flag(object, "threeState", where);
        info.groupStart = flag(object, "groupStart", where);
        info.isDefault = flag(object, "default", where);
        info.commit = flag(object, "commit", where);
        info.frame = flag(object, "frame", where);
        info.parts = integers(object, "parts", where);
        info.range = integers(object, "range", where);
        // page defaults to 1 for every kind; only a scroll bar's range is checked.
        info.page = integer(object, "page", 1, where);
        // Thanks to ||, range[0] and range[1] are read only when there are exactly two entries.
        if (info.kind == ControlKind::ScrollBar && (info.range.size() != 2 || info.range[0] > info.range[1]))
            errors << where + QStringLiteral(": a scroll bar needs \"range\": [min, max]");

        // A missing align, and also one that is not a string, falls back to "left" through
        // toString's default.
        const QString align = object.value(QLatin1String("align")).toString(QStringLiteral("left"));
        if (align == QLatin1String("left"))
            info.align = Qt::AlignLeft;
        else if (align == QLatin1String("center"))
            info.align = Qt::AlignHCenter;
        else if (align == QLatin1String("right"))
            info.align = Qt::AlignRight;
        else
            errors << QStringLiteral("%1: unknown alignment \"%2\"").arg(where, align);

        // Owner-drawn rows have no natural height, so a positive rowHeight is required.
        if (info.ownerDrawn && info.rowHeight <= 0)
            errors << where + QStringLiteral(": an owner-drawn list needs a rowHeight");
        if (info.limit < 0)
            errors << where + QStringLiteral(": negative limit");
        return info;
    }

    MenuInfo menu(const QJsonObject& object, int index)
    {
        const QString where = QStringLiteral("menu #%1").arg(index);
        checkKeys(object, {"text", "items"}, where);
        MenuInfo menu;
        menu.textId = integer(object, "text", -1, where);
        // A missing items key gives an empty array. An item that is not an object reads as empty,
        // so it gets id 0 and is reported as needing a command id.
        for (const QJsonValue& value : object.value(QLatin1String("items")).toArray()) {
            const QJsonObject item = value.toObject();
            // Item faults carry the menu's label, not the item's position.
            checkKeys(item, {"id", "text", "separator"}, where);
            MenuItemInfo info;
            info.separator = flag(item, "separator", where);
            info.id = integer(item, "id", 0, where);
            info.textId = integer(item, "text", -1, where);
            // Separators may leave out the id; every other item needs a positive command id.
            if (!info.separator && info.id <= 0)
                errors << where + QStringLiteral(": an item needs a command id");
            menu.items.push_back(info);
        }
        return menu;
    }

    // Height given to a status bar whose rect is left out.
    static constexpr int kStatusBarHeight = 20;
};

} // namespace

// Linear search that returns the first control with this id; with duplicate ids, the later ones
// are never found here.
const ControlInfo* Template::control(int id) const
{
    for (const ControlInfo& info : controls) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

std::optional<Template> parseTemplate(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Malformed JSON and a valid document whose root is not an object both end here.
    if (document.isNull() || !document.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object: ") + parseError.errorString();
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    Reader reader;
    // "comment" is accepted and never read, so a template can carry notes.
    reader.checkKeys(root, {"number", "testOnly", "title", "help", "size", "menu", "controls", "comment"}, "template");

    Template result;
    result.number = reader.integer(root, "number", 0, "template");
    result.testOnly = reader.flag(root, "testOnly", "template");
    result.titleId = reader.integer(root, "title", -1, "template");
    result.helpId = reader.integer(root, "help", -1, "template");
    const std::vector<int> size = reader.integers(root, "size", "template");
    // Both sizes must be positive; a missing size is reported as well.
    if (size.size() == 2 && size[0] > 0 && size[1] > 0)
        result.size = QSize(size[0], size[1]);
    else
        reader.errors << QStringLiteral("template: \"size\" must be [width, height]");

    int index = 0;
    // A missing or non-array menu or controls key yields no entries; positions count from 0 in
    // file order.
    for (const QJsonValue& value : root.value(QLatin1String("menu")).toArray())
        result.menus.push_back(reader.menu(value.toObject(), index++));
    index = 0;
    for (const QJsonValue& value : root.value(QLatin1String("controls")).toArray())
        result.controls.push_back(reader.control(value.toObject(), result.size, index++));

    // All faults are joined one per line, so a single parse reports every problem.
    if (!reader.errors.isEmpty()) {
        if (error)
            *error = reader.errors.join(QLatin1Char('\n'));
        return std::nullopt;
    }
    return result;
}

const Template* findTemplate(int number, QString* error)
{
    // Parsed templates are kept for the whole run: windows are opened again and again.
    static std::map<int, std::unique_ptr<Template>> cache;
    // Only successful parses are stored; a missing or broken template is read and reported again
    // on every call.
    if (const auto it = cache.find(number); it != cache.end())
        return it->second.get();

    QFile file(QStringLiteral("%1/%2.json").arg(QLatin1String(kTemplateFolder)).arg(number));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no template %1").arg(number);
        return nullptr;
    }
    std::optional<Template> parsed = parseTemplate(file.readAll(), error);
    if (!parsed)
        return nullptr;
    // The number inside the file must match the number it was looked up by.
    if (parsed->number != number) {
        if (error)
            *error = QStringLiteral("template %1 says it is number %2").arg(number).arg(parsed->number);
        return nullptr;
    }
    auto [it, inserted] = cache.emplace(number, std::make_unique<Template>(std::move(*parsed)));
    return it->second.get();
}

std::vector<int> templateNumbers()
{
    std::vector<int> numbers;
    const QStringList names = QDir(QLatin1String(kTemplateFolder)).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& name : names) {
        bool ok = false;
        // chopped(5) strips ".json", so "12.json" gives 12; names whose remainder is not a number
        // are skipped.
        const int number = name.chopped(5).toInt(&ok);
        if (ok)
            numbers.push_back(number);
    }
    // The numbers are sorted as integers, so 9 comes before 10 whatever the directory order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace kesr::ui
