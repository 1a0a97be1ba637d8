#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "core/Bounded.h"
#include "core/Questions.h"
#include "core/SaveImage.h"

// The operations of every page as commands of a script: named operations with
// declared arguments, and named fields of the record tables that `get` reads and
// `set` stores through the page's own operation. Each page adds its rows with one
// function in its own folder (see README.md beside this file).
namespace kesr::script {

// A command that cannot run: a record not in use, a value a rule refuses, an
// argument outside its range. The message says what is wrong ("star 5 is not in
// use"); whoever runs the command adds where it came from.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- arguments of an operation

enum class ParamKind {
    Integer, // a positional whole number within min..max
    Word,    // a positional word out of `words`; an optional one may be left off at the end
    Flag,    // --name, present or not
    Option,  // name=N (min..max) or name=WORD (out of `words`); may be left off
    List,    // the remaining positional numbers, each within min..max, or words out of `words`
};

struct Param {
    ParamKind kind = ParamKind::Integer;
    std::string name;
    std::int64_t min = 0;
    std::int64_t max = 0;
    std::vector<std::string> words; // a Word, a List of words, or an Option that takes words
    bool required = true;           // a List: at least one value; a Word: present
    std::string meaning;            // one line for --list
    bool negatable = false;         // a List of words: each may also be written -WORD
    bool tagged = false;            // an Option written name=TAG:N, TAG out of `words`, N within min..max
};

Param integer(std::string name, std::int64_t min, std::int64_t max, std::string meaning = {});
Param word(std::string name, std::vector<std::string> words, std::string meaning = {});
// A last positional word that may be left off ("mirror").
Param optionalWord(std::string name, std::vector<std::string> words, std::string meaning = {});
Param flag(std::string name, std::string meaning = {});
Param option(std::string name, std::int64_t min, std::int64_t max, std::string meaning = {});
Param option(std::string name, std::vector<std::string> words, std::string meaning = {});
// name=TAG:N ("damage-drive=percent:50"): a word out of `tags` and a number within min..max.
Param taggedOption(
    std::string name, std::vector<std::string> tags, std::int64_t min, std::int64_t max, std::string meaning = {});
Param list(std::string name, std::int64_t min, std::int64_t max, bool required = true, std::string meaning = {});
// The remaining positional words, each out of `words` (or -WORD when negatable).
Param wordList(
    std::string name, std::vector<std::string> words, bool negatable, bool required = true, std::string meaning = {});

// The left column of a parameter's line in --list ("P: 0..7", "STATUS: none|war").
std::string describe(const Param& param);

// The arguments of one call, checked against the operation's parameters: every
// positional value is there and within its range, so an operation only checks what
// depends on the image (whether a record is in use).
class Args {
public:
    // A positional integer (or an integer option that was given).
    std::int64_t integer(std::string_view name) const;
    int index(std::string_view name) const { return static_cast<int>(integer(name)); }
    const std::string& word(std::string_view name) const;
    bool flag(std::string_view name) const;
    std::optional<std::int64_t> option(std::string_view name) const;
    // A word option or an optional word that was given.
    std::optional<std::string> optionWord(std::string_view name) const;
    // A tagged option that was given, as its tag and its number.
    std::optional<std::pair<std::string, std::int64_t>> tagged(std::string_view name) const;
    const std::vector<std::int64_t>& list() const { return m_list; }
    const std::vector<std::string>& wordList() const { return m_wordList; }

    void setInteger(std::string name, std::int64_t value) { m_integers[std::move(name)] = value; }
    void setWord(std::string name, std::string value) { m_words[std::move(name)] = std::move(value); }
    void setFlag(std::string name) { m_flags[std::move(name)] = true; }
    void append(std::int64_t value) { m_list.push_back(value); }
    void appendWord(std::string value) { m_wordList.push_back(std::move(value)); }

private:
    std::map<std::string, std::int64_t, std::less<>> m_integers;
    std::map<std::string, std::string, std::less<>> m_words;
    std::map<std::string, bool, std::less<>> m_flags;
    std::vector<std::int64_t> m_list;
    std::vector<std::string> m_wordList;
};

// ---- what a command did

struct Outcome {
    std::vector<std::string> output; // for standard output (what `get` prints)
    std::vector<std::string> notes;  // for standard error: clamped values, what a rule changed besides
};

// A run of bytes of the image.
struct Region {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Record `index` of a table that starts at `first` with records of `size` bytes;
// `count` records from there.
Region recordRegion(std::size_t first, std::size_t size, int index, int count = 1);

// The bytes an operation may change, known before it runs; the fuzz target checks
// that nothing outside them changed.
using Touches = std::function<std::vector<Region>(const SaveImage&, const Args&)>;

struct Operation {
    // The command, word by word: "star remove", or with slots, "diplomacy P O relation".
    // A slot is a word that names an Integer or Word parameter: the parameter's value
    // stands there, so operations may share leading words and differ further on.
    std::string words;
    std::string summary; // one line for --list
    std::vector<Param> params;
    std::function<Outcome(SaveImage&, const Args&, Questions&)> run;
    Touches touches = {}; // optional
};

// The line --list shows: the words and the parameters ("star remove I [--force]",
// "diplomacy P O tribute 0|5|10").
std::string usage(const Operation& op);
// The command's words one by one, slots included.
std::vector<std::string> patternWords(const Operation& op);
// The parameter a word of the command stands for, nullptr for a fixed word.
const Param* slotParam(const Operation& op, std::string_view patternWord);

// ---- fields for get and set

// Bytes: raw data shown as hexadecimal pairs ("00 ff 12").
enum class ValueType { Integer, Text, Bytes };

// An integer, or a text in the image's display characters (Windows-1252).
using Value = std::variant<std::int64_t, std::string>;

// The number of a value whose parameter or field is declared an integer.
inline std::int64_t number(const Value& value) { return std::get<std::int64_t>(value); }

// Refuses a player number outside the civilizations of the image.
void requirePlayer(const SaveImage& image, int player);

struct SetResult {
    Value stored;                   // the value as the field now holds it
    bool clamped = false;           // the value was brought into the field's range
    std::vector<std::string> notes; // what the rule changed besides ("player 3 takes flag colour 2")
};

// The text a bounded-number operation takes for an integer value.
std::string numberText(const Value& value);
// What a bounded-number operation stored, as a set result.
SetResult boundedResult(const BoundedResult& result);

using Getter = std::function<Value(const SaveImage&, int record, int element)>;
using Setter = std::function<SetResult(SaveImage&, int record, int element, const Value& value, Questions&)>;
using FieldTouches = std::function<std::vector<Region>(const SaveImage&, int record)>;

// Where a field lies in the image: element e of record r starts at
// offset + r * recordStride + e * elementStride and is `width` bytes long.
struct Place {
    std::size_t offset = 0;
    std::size_t width = 0;
    std::size_t recordStride = 0;
    std::size_t elementStride = 0;
    bool known() const { return width > 0; }
    Region of(int record, int element) const;
};

struct FieldAccess {
    std::string name; // snake_case
    ValueType type = ValueType::Integer;
    std::int64_t min = 0; // integers: the range; texts: max is the length
    std::int64_t max = 0;
    bool clamps = false; // a number outside the range is clamped by the setter (else refused)
    int count = 1;       // elements of an array field, addressed as name[i]
    std::string meaning; // one line for `fields`
    Getter get;
    Setter set;           // empty: readable, not editable yet
    FieldTouches touches; // optional, for the fuzz target
    Place place;          // optional, for comparing images: the bytes the field reads
};

struct Table {
    std::string name;
    std::string meaning;
    std::function<int(const SaveImage&)> capacity;    // valid indices are 0..capacity-1
    std::function<bool(const SaveImage&, int)> inUse; // only records in use are read or set
    std::vector<FieldAccess> fields;
    std::size_t first = 0;      // where record 0 lies and how long a record is,
    std::size_t recordSize = 0; // for a table of records (0: no fixed place)

    const FieldAccess* field(std::string_view fieldName) const;
};

// ---- work a page leaves to the end of a script

// What a page keeps between the commands of one script and completes when the
// script ends, as the page does on OK (the galaxy page works out the lanes of the
// systems that moved). Made by the first command that needs it.
class Pending {
public:
    virtual ~Pending() = default;
    // Runs once, after the last command; a question goes to the script's answers.
    virtual void finish(SaveImage& image, Questions& questions, Outcome& outcome) = 0;
};

// The pending work of one script run, finished in the order it was first used.
class PendingWork {
public:
    template <class T>
    T& get()
    {
        for (auto& [type, item] : m_items)
            if (type == std::type_index(typeid(T)))
                return static_cast<T&>(*item);
        m_items.emplace_back(std::type_index(typeid(T)), std::make_unique<T>());
        return static_cast<T&>(*m_items.back().second);
    }
    void finish(SaveImage& image, Questions& questions, Outcome& outcome);
    bool empty() const { return m_items.empty(); }

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<Pending>>> m_items;
};

// The pending work of the script being run on this thread; nullptr outside a run
// (a command called on its own finishes its work at once).
PendingWork* pendingWork();

// Makes `work` the running script's pending work while it lives.
class PendingScope {
public:
    explicit PendingScope(PendingWork& work);
    ~PendingScope();
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;

private:
    PendingWork* m_previous;
};

// Runs `edit` with the running script's pending work of type T, or, outside a
// script, with a fresh one that is finished right after.
template <class T, class Edit>
auto withPending(SaveImage& image, Questions& questions, Edit&& edit) -> decltype(edit(std::declval<T&>()))
{
    if (PendingWork* work = pendingWork())
        return edit(work->get<T>());
    T alone;
    Outcome ignored;
    if constexpr (std::is_void_v<decltype(edit(alone))>) {
        edit(alone);
        alone.finish(image, questions, ignored);
    } else {
        auto result = edit(alone);
        alone.finish(image, questions, ignored);
        return result;
    }
}

// ---- the registry

class Registry {
public:
    // Adds an operation; one that matches the same commands as another (the same
    // words, or the same words with slots that take the same values) is a
    // programming error, and so is a slot that names no Integer or Word parameter.
    void add(Operation op);
    // Adds a table; a second one of the same name is a programming error.
    void addTable(Table table);
    // Adds a field to a table, or replaces the field of that name.
    void addField(std::string_view table, FieldAccess field);
    // Makes an existing field settable through a page's operation.
    void setSetter(std::string_view table, std::string_view field, Setter set, FieldTouches touches = {});
    // A field to adjust in place (its range as the page offers it, its setter ...);
    // a missing one is a programming error.
    FieldAccess& field(std::string_view table, std::string_view field);

    const std::vector<Operation>& operations() const { return m_operations; }
    const std::vector<Table>& tables() const { return m_tables; }
    const Table* table(std::string_view name) const;
    // The operation whose words begin `words` (the longest such match), or nullptr.
    // A fixed word matches itself; an integer slot any number (its range is checked
    // with the arguments, for a clear message); a word slot one of its words.
    const Operation* match(const std::vector<std::string>& words, std::size_t& used) const;
    // The operations whose command starts with `first` (for a message when none matches).
    std::vector<const Operation*> startingWith(std::string_view first) const;

private:
    Table& mutableTable(std::string_view name);

    std::vector<Operation> m_operations;
    std::vector<Table> m_tables;
};

} // namespace kesr::script
