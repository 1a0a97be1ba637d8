#include "script/Registry.h"

#include <algorithm>

#include "pages/civilizations/CivilizationScript.h"
#include "pages/galaxy/GalaxyScript.h"
#include "script/Tables.h"

namespace kesr::script {

namespace {

// Every page's rows, one line per page.
void addPages(Registry& registry)
{
    civ::addCivilizationScript(registry);
    galaxy::addGalaxyScript(registry);
}

[[noreturn]] void fault(const std::string& what)
{
    throw std::logic_error("script registry: " + what);
}

} // namespace

Registry buildRegistry()
{
    Registry registry;
    addTables(registry);
    addPages(registry);
    return registry;
}

const Registry& registry()
{
    static const Registry built = buildRegistry();
    return built;
}

// ---- parameters

Param integer(std::string name, std::int64_t min, std::int64_t max, std::string meaning)
{
    return {ParamKind::Integer, std::move(name), min, max, {}, true, std::move(meaning)};
}

Param word(std::string name, std::vector<std::string> words, std::string meaning)
{
    return {ParamKind::Word, std::move(name), 0, 0, std::move(words), true, std::move(meaning)};
}

Param flag(std::string name, std::string meaning)
{
    return {ParamKind::Flag, std::move(name), 0, 0, {}, false, std::move(meaning)};
}

Param option(std::string name, std::int64_t min, std::int64_t max, std::string meaning)
{
    return {ParamKind::Option, std::move(name), min, max, {}, false, std::move(meaning)};
}

Param option(std::string name, std::vector<std::string> words, std::string meaning)
{
    return {ParamKind::Option, std::move(name), 0, 0, std::move(words), false, std::move(meaning)};
}

Param list(std::string name, std::int64_t min, std::int64_t max, bool required, std::string meaning)
{
    return {ParamKind::List, std::move(name), min, max, {}, required, std::move(meaning)};
}

std::int64_t Args::integer(std::string_view name) const
{
    const auto it = m_integers.find(name);
    if (it == m_integers.end())
        fault("no integer argument " + std::string(name));
    return it->second;
}

const std::string& Args::word(std::string_view name) const
{
    const auto it = m_words.find(name);
    if (it == m_words.end())
        fault("no word argument " + std::string(name));
    return it->second;
}

bool Args::flag(std::string_view name) const
{
    return m_flags.find(name) != m_flags.end();
}

std::optional<std::int64_t> Args::option(std::string_view name) const
{
    const auto it = m_integers.find(name);
    return it == m_integers.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
}

std::optional<std::string> Args::optionWord(std::string_view name) const
{
    const auto it = m_words.find(name);
    return it == m_words.end() ? std::nullopt : std::optional<std::string>(it->second);
}

Region recordRegion(std::size_t first, std::size_t size, int index, int count)
{
    if (index < 0 || count < 0)
        return {};
    return {first + size * static_cast<std::size_t>(index), size * static_cast<std::size_t>(count)};
}

Region Place::of(int record, int element) const
{
    if (!known() || record < 0 || element < 0)
        return {};
    return {offset + recordStride * static_cast<std::size_t>(record) + elementStride * static_cast<std::size_t>(element),
        width};
}

namespace {

std::string joined(const std::vector<std::string>& words, char separator)
{
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty())
            out += separator;
        out += w;
    }
    return out;
}

} // namespace

std::string usage(const Operation& op)
{
    std::string out = op.words;
    for (const Param& p : op.params) {
        out += ' ';
        switch (p.kind) {
        case ParamKind::Integer:
            out += p.name;
            break;
        case ParamKind::Word:
            out += joined(p.words, '|');
            break;
        case ParamKind::Flag:
            out += "[--" + p.name + "]";
            break;
        case ParamKind::Option:
            out += "[" + p.name + "=" + (p.words.empty() ? std::string("N") : joined(p.words, '|')) + "]";
            break;
        case ParamKind::List:
            out += p.required ? p.name + "..." : "[" + p.name + "...]";
            break;
        }
    }
    return out;
}

std::string numberText(const Value& value)
{
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return std::to_string(*n);
    return std::get<std::string>(value);
}

SetResult boundedResult(const BoundedResult& result)
{
    return {result.value, result.corrected, {}};
}

// ---- tables and the registry

const FieldAccess* Table::field(std::string_view fieldName) const
{
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldAccess& f) { return f.name == fieldName; });
    return it == fields.end() ? nullptr : &*it;
}

void Registry::add(Operation op)
{
    if (op.words.empty() || !op.run)
        fault("an operation needs words and a run function");
    for (const Operation& known : m_operations)
        if (known.words == op.words)
            fault("operation '" + op.words + "' added twice");
    m_operations.push_back(std::move(op));
}

void Registry::addTable(Table table)
{
    if (this->table(table.name))
        fault("table '" + table.name + "' added twice");
    if (!table.capacity || !table.inUse)
        fault("table '" + table.name + "' needs a capacity and an in-use rule");
    m_tables.push_back(std::move(table));
}

Table& Registry::mutableTable(std::string_view name)
{
    const auto it = std::find_if(m_tables.begin(), m_tables.end(), [&](const Table& t) { return t.name == name; });
    if (it == m_tables.end())
        fault("no table '" + std::string(name) + "'");
    return *it;
}

const Table* Registry::table(std::string_view name) const
{
    const auto it = std::find_if(m_tables.begin(), m_tables.end(), [&](const Table& t) { return t.name == name; });
    return it == m_tables.end() ? nullptr : &*it;
}

void Registry::addField(std::string_view tableName, FieldAccess field)
{
    if (!field.get)
        fault("field '" + field.name + "' needs a reader");
    Table& t = mutableTable(tableName);
    for (FieldAccess& known : t.fields) {
        if (known.name == field.name) {
            if (!field.place.known())
                field.place = known.place;
            known = std::move(field);
            return;
        }
    }
    t.fields.push_back(std::move(field));
}

FieldAccess& Registry::field(std::string_view tableName, std::string_view fieldName)
{
    Table& t = mutableTable(tableName);
    for (FieldAccess& f : t.fields)
        if (f.name == fieldName)
            return f;
    fault("no field '" + std::string(fieldName) + "' in table '" + std::string(tableName) + "'");
}

void Registry::setSetter(std::string_view tableName, std::string_view fieldName, Setter set, FieldTouches touches)
{
    FieldAccess& f = field(tableName, fieldName);
    f.set = std::move(set);
    f.touches = std::move(touches);
}

const Operation* Registry::match(const std::vector<std::string>& words, std::size_t& used) const
{
    const Operation* best = nullptr;
    std::size_t bestUsed = 0;
    for (const Operation& op : m_operations) {
        // The operation's words, split at blanks, must begin `words`.
        std::size_t n = 0;
        std::size_t start = 0;
        bool matches = true;
        while (start <= op.words.size()) {
            const std::size_t end = std::min(op.words.find(' ', start), op.words.size());
            if (n >= words.size() || words[n] != std::string_view(op.words).substr(start, end - start)) {
                matches = false;
                break;
            }
            ++n;
            start = end + 1;
        }
        if (matches && n > bestUsed) {
            best = &op;
            bestUsed = n;
        }
    }
    used = bestUsed;
    return best;
}

} // namespace kesr::script
