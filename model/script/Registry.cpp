/*
 * Holds the operations, record tables and fields that scripts use, and checks each row as it is
 * added. A mistake in a page's rows throws a logic_error at registration, while ScriptError is
 * kept for commands that fail against the image. Adding an operation refuses any earlier one whose
 * pattern of the same length could accept the same words, so match only has to pick the longest
 * fitting pattern. A script run reaches its pending work through a thread-local pointer that
 * PendingScope sets and restores.
 */
#include "script/Registry.h"

#include <algorithm>

#include "records/Counts.h"
#include "script/Fault.h"
#include "script/Runner.h"

namespace kesr::script {

void fault(const std::string& what) { throw std::logic_error("script registry: " + what); }

void requirePlayer(const SaveImage& image, int player)
{
    if (!isPlayer(image, player))
        throw ScriptError("player " + std::to_string(player) + " is not in use");
}

// ---- pending work

namespace {
// There is one pointer per thread, so scripts on different threads keep separate pending work; it
// is null outside any PendingScope.
thread_local PendingWork* t_pending = nullptr;
}

void PendingWork::finish(SaveImage& image, Questions& questions, Outcome& outcome)
{
    // Items finish in the order get first created them, because get appends each new type at the
    // end.
    for (auto& entry : m_items)
        entry.second->finish(image, questions, outcome);
}

PendingWork* pendingWork() { return t_pending; }

// The scope remembers the pointer it replaces, so when a nested scope ends, the outer run gets its
// work back.
PendingScope::PendingScope(PendingWork& work)
    : m_previous(t_pending)
{
    t_pending = &work;
}

PendingScope::~PendingScope() { t_pending = m_previous; }

// ---- tables and the registry

const FieldAccess* Table::field(std::string_view fieldName) const
{
    const auto it
        = std::find_if(fields.begin(), fields.end(), [&](const FieldAccess& f) { return f.name == fieldName; });
    return it == fields.end() ? nullptr : &*it;
}

namespace {

// Whether the word `given` of a command fits the word `pattern` of an operation.
bool fits(const Operation& op, const std::string& pattern, const std::string& given)
{
    // A fixed word fits only itself. An integer slot fits any text that parses as a number,
    // whatever its range, and a word slot fits only one of its listed words.
    const Param* slot = slotParam(op, pattern);
    if (!slot)
        return given == pattern;
    if (slot->kind == ParamKind::Integer)
        return parseNumber(given).has_value();
    return std::find(slot->words.begin(), slot->words.end(), given) != slot->words.end();
}

// Whether one command word could fit both patterns.
bool overlap(const Operation& a, const std::string& wa, const Operation& b, const std::string& wb)
{
    const Param* sa = slotParam(a, wa);
    const Param* sb = slotParam(b, wb);
    // When one side is a fixed word, the two overlap if the other side's pattern word accepts it.
    if (!sa)
        return fits(b, wb, wa);
    if (!sb)
        return fits(a, wa, wb);
    // Two slots: an integer takes every number, a word slot its words.
    if (sa->kind == ParamKind::Integer && sb->kind == ParamKind::Integer)
        return true;
    // At least one slot is a word slot here. Each of its words is tried against the other pattern
    // word, which may be an integer slot (a word such as "5" fits it) or another word slot.
    const Param& words = sa->kind == ParamKind::Word ? *sa : *sb;
    const Operation& other = sa->kind == ParamKind::Word ? b : a;
    const std::string& otherWord = sa->kind == ParamKind::Word ? wb : wa;
    return std::any_of(
        words.words.begin(), words.words.end(), [&](const std::string& w) { return fits(other, otherWord, w); });
}

// Whether some command matches both operations in full.
bool sameCommands(const Operation& a, const Operation& b)
{
    const std::vector<std::string> pa = patternWords(a);
    const std::vector<std::string> pb = patternWords(b);
    // Patterns of different lengths never count as the same; match settles them by preferring the
    // longer one.
    if (pa.size() != pb.size())
        return false;
    for (std::size_t i = 0; i < pa.size(); ++i)
        if (!overlap(a, pa[i], b, pb[i]))
            return false;
    return true;
}

} // namespace

void Registry::add(Operation op)
{
    if (op.words.empty() || !op.run)
        fault("an operation needs words and a run function");
    const std::vector<std::string> pattern = patternWords(op);
    for (const std::string& w : pattern)
        if (w.empty())
            fault("operation '" + op.words + "' has an empty word");
    // A fixed first word is what startingWith compares, so every pattern must start with one.
    if (slotParam(op, pattern.front()))
        fault("operation '" + op.words + "' must start with a fixed word");
    for (const Param& p : op.params) {
        // n counts how often the parameter stands as a slot in the pattern; 0 means it is taken
        // positionally after the pattern words.
        const auto n = std::count(pattern.begin(), pattern.end(), p.name);
        if (n > 1)
            fault("operation '" + op.words + "' names " + p.name + " twice");
        if (p.kind == ParamKind::Word && !p.required && n == 1)
            fault("operation '" + op.words + "': an optional word cannot stand in the command");
        if ((p.kind == ParamKind::Word || p.kind == ParamKind::List) && !p.words.empty()
            && std::any_of(p.words.begin(), p.words.end(), [](const std::string& w) { return w.empty(); }))
            fault("operation '" + op.words + "': " + p.name + " has an empty word");
    }
    // An optional word ends the positional parameters.
    bool optionalSeen = false;
    for (const Param& p : op.params) {
        const bool positional = (p.kind == ParamKind::Integer || p.kind == ParamKind::Word || p.kind == ParamKind::List)
            && std::find(pattern.begin(), pattern.end(), p.name) == pattern.end();
        if (positional && optionalSeen)
            fault("operation '" + op.words + "': an optional word must be the last positional parameter");
        if (positional && p.kind == ParamKind::Word && !p.required)
            optionalSeen = true;
    }
    // Any pair that could match the same command throws when the second of them is added, whatever
    // order the pages register in.
    for (const Operation& known : m_operations)
        if (sameCommands(known, op))
            fault("operations '" + known.words + "' and '" + op.words + "' match the same commands");
    m_operations.push_back(std::move(op));
}

void Registry::addTable(Table table)
{
    if (this->table(table.name))
        fault("table '" + table.name + "' added twice");
    // Empty capacity or in-use functions are refused here rather than failing later when a lookup
    // calls them.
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
            // A replacement without a place keeps the place of the field it replaces, so comparing
            // images still knows that field's bytes.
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
        const std::vector<std::string> pattern = patternWords(op);
        // Patterns longer than the command are skipped, and so are patterns no longer than the
        // best match so far. For "star remove 5", "star" and "star remove" both fit, and "star
        // remove" wins with used = 2.
        if (pattern.size() > words.size() || pattern.size() <= bestUsed)
            continue;
        bool matches = true;
        for (std::size_t i = 0; i < pattern.size() && matches; ++i)
            matches = fits(op, pattern[i], words[i]);
        if (matches) {
            best = &op;
            bestUsed = pattern.size();
        }
    }
    // When nothing matches, used is 0 and nullptr is returned.
    used = bestUsed;
    return best;
}

std::vector<const Operation*> Registry::startingWith(std::string_view first) const
{
    std::vector<const Operation*> out;
    for (const Operation& op : m_operations)
        if (patternWords(op).front() == first)
            out.push_back(&op);
    return out;
}

} // namespace kesr::script
