/*
 * Parses script text into lines and words, resolves each command against a registry of tables and
 * operations, and applies it to a copy of a save image, so a failing script leaves the caller's
 * image as it was. runScript trims and tokenizes each line and hands the words to a Run. Run
 * dispatches the words to set, get, seed or answer, or else to a registered operation. Run keeps
 * the origin of the current line, a queue of scripted answers that setters, operations and the
 * final pending work draw on, and the RunResult that collects output and notes. After the last
 * line, finish completes deferred work, leftover answers are reported, and only then does the copy
 * replace the image; any failure restores the program's random generator to its state before the
 * run.
 */
#include "script/Runner.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/Cp1252.h"
#include "core/Format.h"
#include "core/Random.h"

namespace kesr::script {

namespace {

std::string str(std::string_view s) { return std::string(s); }

// Formats an inclusive range for messages: range(-5, 10) gives "-5..10".
std::string range(std::int64_t min, std::int64_t max) { return std::to_string(min) + ".." + std::to_string(max); }

// Joins the registry's table names with ", " in registry order, for the unknown-table message; it
// gives an empty string when there are no tables.
std::string tableNames(const Registry& registry)
{
    std::string out;
    for (const Table& t : registry.tables())
        out += (out.empty() ? "" : ", ") + t.name;
    return out;
}

// Parses "[N]" at the start of `s`; advances past it.
std::optional<int> elementSuffix(std::string_view& s)
{
    // Returns none without consuming anything when no '[' leads, so callers can treat the element
    // as optional.
    if (s.empty() || s.front() != '[')
        return std::nullopt;
    // The first ']' closes the element: for "[3]x", close is 2, "3" is parsed, and three
    // characters are removed, leaving "x".
    const std::size_t close = s.find(']');
    if (close == std::string_view::npos)
        throw ScriptError("missing ] in '" + str(s) + "'");
    const auto n = parseNumber(s.substr(1, close - 1));
    // parseNumber accepts a sign, so "[-1]" parses and is refused here; the upper bound keeps the
    // cast to int lossless.
    if (!n || *n < 0 || *n > std::numeric_limits<int>::max())
        throw ScriptError("'" + str(s.substr(1, close - 1)) + "' is not an element number");
    s.remove_prefix(close + 1);
    return static_cast<int>(*n);
}

// FIELD or FIELD[N], nothing after it.
void fieldWithElement(std::string_view s, std::string& field, std::optional<int>& element)
{
    // With no '[', substr(0, npos) takes the whole text as the field, and `element` is left as the
    // caller passed it.
    const std::size_t bracket = s.find('[');
    field = str(s.substr(0, bracket));
    if (field.empty())
        throw ScriptError("a field name is missing");
    if (bracket != std::string_view::npos) {
        s.remove_prefix(bracket);
        element = elementSuffix(s);
        // Text after the closing bracket, as in "x[1]y", is refused so that nothing typed is
        // silently ignored.
        if (!s.empty())
            throw ScriptError("unexpected '" + str(s) + "' after the field");
    }
}

// A value of the image as the script shows it: numbers in decimal, names in UTF-8.
std::string shown(const Value& v)
{
    // Integers print in decimal; otherwise the value is read as a string in the save's character
    // set and converted to UTF-8.
    if (const auto* n = std::get_if<std::int64_t>(&v))
        return std::to_string(*n);
    return cp1252ToUtf8(std::get<std::string>(v));
}

// Exact, case-sensitive match of the four answer words; anything else, "Yes" included, gives none.
std::optional<Answer> answerOf(std::string_view word)
{
    if (word == "yes")
        return Answer::Yes;
    if (word == "no")
        return Answer::No;
    if (word == "cancel")
        return Answer::Cancel;
    if (word == "ok")
        return Answer::Ok;
    return std::nullopt;
}

// Runs the commands of one script on a working image.
class Run {
public:
    // The registry, image and result are held by reference and must outlive the Run; `ask` becomes
    // the fallback for questions the scripted answers leave open.
    Run(const Registry& registry, SaveImage& image, const LanguageTable* texts, RunResult& result, Questions* ask)
        : m_registry(registry)
        , m_image(image)
        , m_texts(texts)
        , m_result(result)
    {
        m_answers.setFallback(ask);
    }

    // The origin is recorded first so that every note made while the command runs carries it. The
    // words are never empty here, because runScript skips empty lines. The four built-in verbs are
    // checked before any registered operation that starts with the same word.
    void command(const Line& line, const std::vector<std::string>& words)
    {
        m_origin = line.origin;
        const std::string& verb = words.front();
        if (verb == "set")
            set(words);
        else if (verb == "get")
            get(words);
        else if (verb == "seed")
            seed(words);
        else if (verb == "answer")
            answer(words);
        else
            operation(words);
    }

    // Answers queued by `answer` commands that no question consumed.
    std::size_t unusedAnswers() const { return m_answers.unused(); }

    // Completes the work the commands left pending; the failure, if any.
    std::optional<Failure> finish(PendingWork& pending)
    {
        // Nothing pending means nothing to complete and no failure.
        if (pending.empty())
            return std::nullopt;
        // No script line caused this work, so its notes and any failure are labelled "end of
        // script".
        m_origin = "end of script";
        const std::string command = "(what OK does)";
        // The same three kinds of error as in runScript are turned into a Failure here, but
        // returned rather than stored.
        try {
            Outcome outcome;
            pending.finish(m_image, m_answers, outcome);
            for (const std::string& n : outcome.notes)
                note(n);
        } catch (const ScriptError& e) {
            return Failure{m_origin, command, e.what()};
        } catch (const UnansweredQuestion& e) {
            return Failure{m_origin, command, unanswered(e.question())};
        } catch (const std::exception& e) {
            return Failure{m_origin, command, std::string("internal error: ") + e.what()};
        }
        return std::nullopt;
    }

    // The question's wording is added only when a language table was given; it is formatted with
    // the question's arguments and converted to UTF-8, and an empty result drops the quoted part.
    std::string unanswered(const Question& q) const
    {
        std::string text;
        if (m_texts)
            text = cp1252ToUtf8(formatText(m_texts->text(q.textId), q.args));
        return "unanswered question " + std::to_string(q.textId) + (text.empty() ? "" : " \"" + text + "\"")
            + " (give the answers before the command: answer yes|no|cancel|ok ...)";
    }

private:
    // Every note is prefixed with the origin of the command that produced it, as in "edits.txt:3:
    // ...".
    void note(const std::string& text) { m_result.notes.push_back(m_origin + ": " + text); }

    const Table& table(const std::string& name) const
    {
        // An unknown table name fails with the list of known tables, to help the script's author.
        const Table* t = m_registry.table(name);
        if (!t)
            throw ScriptError("unknown table '" + name + "' (tables: " + tableNames(m_registry) + ")");
        return *t;
    }

    // Checks the element against the field's count. For a field holding 4 values, "f" alone is
    // refused unless wholeArray (get) allows it, "f[3]" is accepted and "f[4]" is out of range. A
    // single-value field refuses any element. Negative elements never arrive, because
    // elementSuffix refuses them.
    static const FieldAccess& field(
        const Table& t, const std::string& name, const std::optional<int>& element, bool wholeArray)
    {
        const FieldAccess* f = t.field(name);
        if (!f)
            throw ScriptError("unknown field '" + name + "' of " + t.name + " (see: kesr-cli fields " + t.name + ")");
        if (f->count == 1 && element)
            throw ScriptError(t.name + "." + name + " is a single value, not a list");
        if (f->count > 1 && !element && !wholeArray)
            throw ScriptError(t.name + "." + name + " holds " + std::to_string(f->count) + " values: write " + name
                + "[0.." + std::to_string(f->count - 1) + "]");
        if (element && *element >= f->count)
            throw ScriptError(t.name + "." + name + "[" + std::to_string(*element) + "] is out of range (0.."
                + std::to_string(f->count - 1) + ")");
        return *f;
    }

    // A value typed in the script, as the field takes it.
    static Value parseValue(const FieldAccess& f, const std::string& text)
    {
        if (f.type == ValueType::Text) {
            // A NUL would end the name early, and a character the save's set lacks would
            // become '?': both are refused rather than stored as something else.
            if (text.find('\0') != std::string::npos)
                throw ScriptError("a text cannot hold the character NUL (\\0)");
            // Converting back and comparing with the input finds any character the save's set
            // cannot hold, because such a character would not survive the round trip.
            std::string stored = utf8ToCp1252(text);
            if (cp1252ToUtf8(stored) != text)
                throw ScriptError(
                    "value '" + printable(text) + "' is not UTF-8 of characters a save can hold (Windows-1252)");
            return stored;
        }
        // Byte fields take the typed text unchanged.
        if (f.type == ValueType::Bytes)
            return text;
        // Every other type is a number. No range check is made here: set checks the range itself,
        // and filters compare values as typed.
        const auto n = parseNumber(text);
        if (!n)
            throw ScriptError("value '" + printable(text, 60) + "' is not a number");
        return *n;
    }

    // The records a target names, in index order.
    std::vector<int> select(const Table& t, const Target& target) const
    {
        // An explicit index must be in range and in use, and it fails otherwise. A '*' selection
        // silently skips records that are not in use.
        const int capacity = t.capacity(m_image);
        if (target.index) {
            const int i = *target.index;
            if (i < 0 || i >= capacity)
                throw ScriptError(
                    t.name + " " + std::to_string(i) + " is out of range (0.." + std::to_string(capacity - 1) + ")");
            if (!t.inUse(m_image, i))
                throw ScriptError(t.name + " " + std::to_string(i) + " is not in use");
            return {i};
        }
        // Filters are resolved and parsed once, before the scan, so each record is only compared.
        struct Test {
            const FieldAccess* field;
            int element;
            Value wanted;
            bool negated;
        };
        std::vector<Test> tests;
        for (const Filter& filter : target.filters) {
            // wholeArray is false, so a filter on a list field must name one element.
            const FieldAccess& f = field(t, filter.field, filter.element, false);
            // Single-value fields read element 0.
            tests.push_back({&f, filter.element.value_or(0), parseValue(f, filter.value), filter.negated});
        }
        std::vector<int> out;
        for (int i = 0; i < capacity; ++i) {
            if (!t.inUse(m_image, i))
                continue;
            // A test passes when "equal" differs from "negated": for race!=2 on a record with race
            // 3, (false) != true gives true. With no filters, all_of is true, so a bare '*'
            // selects every record in use.
            const bool all = std::all_of(tests.begin(), tests.end(), [&](const Test& test) {
                return (test.field->get(m_image, i, test.element) == test.wanted) != test.negated;
            });
            if (all)
                out.push_back(i);
        }
        return out;
    }

    static std::string name(const Table& t, int index, const FieldAccess& f, std::optional<int> element)
    {
        // Builds names such as "player[2].f" or "player[2].f[1]" for notes and get output.
        std::string out = t.name + "[" + std::to_string(index) + "]." + f.name;
        if (element)
            out += "[" + std::to_string(*element) + "]";
        return out;
    }

    // The value is parsed and range-checked before any record is selected, so a bad value fails
    // even when nothing would match. Every selected record then gets the same value.
    void set(const std::vector<std::string>& words)
    {
        if (words.size() != 3)
            throw ScriptError("usage: set TABLE[INDEX].FIELD VALUE");
        const Target target = parseTarget(words[1]);
        const Table& t = table(target.table);
        const FieldAccess& f = field(t, target.field, target.element, false);
        if (!f.set)
            throw ScriptError(t.name + "." + f.name + " is not editable yet");
        const Value value = parseValue(f, words[2]);
        // Out-of-range numbers are refused unless the field clamps; a clamping setter reports the
        // value it actually stored.
        if (const auto* n = std::get_if<std::int64_t>(&value); n && !f.clamps && (*n < f.min || *n > f.max))
            throw ScriptError(t.name + "." + f.name + " takes " + range(f.min, f.max) + ", not " + words[2]);
        const std::vector<int> records = select(t, target);
        // An empty selection is not an error; it only leaves a note.
        if (records.empty())
            note("no " + t.name + " matches " + words[1]);
        for (int i : records) {
            // The setter may draw on the scripted answers and may return notes, which are prefixed
            // with the record's name.
            const SetResult r = f.set(m_image, i, target.element.value_or(0), value, m_answers);
            const std::string what = name(t, i, f, target.element);
            if (r.clamped)
                note(what + ": " + words[2] + " clamped to " + shown(r.stored));
            for (const std::string& n : r.notes)
                note(what + ": " + n);
        }
    }

    void get(const std::vector<std::string>& words)
    {
        if (words.size() != 2)
            throw ScriptError("usage: get TABLE[INDEX].FIELD");
        const Target target = parseTarget(words[1]);
        const Table& t = table(target.table);
        // wholeArray is true, so get may name a list field without an element.
        const FieldAccess& f = field(t, target.field, target.element, true);
        const std::vector<int> records = select(t, target);
        for (int i : records) {
            std::string value;
            // One value when an element is named or the field is single; otherwise all elements,
            // separated by spaces.
            if (target.element || f.count == 1) {
                value = shown(f.get(m_image, i, target.element.value_or(0)));
            } else {
                for (int e = 0; e < f.count; ++e)
                    value += (e ? " " : "") + shown(f.get(m_image, i, e));
            }
            // An explicit index prints the bare value; a selection prefixes each line with the
            // record's name so records can be told apart.
            m_result.output.push_back(target.index ? value : name(t, i, f, target.element) + " = " + value);
        }
    }

    // Seeds the program-wide generator; runScript restores its earlier state if the script later
    // fails.
    void seed(const std::vector<std::string>& words)
    {
        const auto n = words.size() == 2 ? parseNumber(words[1]) : std::nullopt;
        // parseNumber saturates at 2^48, so oversized input still exceeds the 32-bit bound and is
        // refused here.
        if (!n || *n < 0 || *n > std::numeric_limits<std::uint32_t>::max())
            throw ScriptError("usage: seed N (0..4294967295)");
        programRandom().seed(static_cast<std::uint32_t>(*n));
    }

    void answer(const std::vector<std::string>& words)
    {
        // At least one answer word is required.
        if (words.size() < 2)
            throw ScriptError("usage: answer yes|no|cancel|ok ...");
        std::vector<Answer> answers;
        // Every word is checked before any is queued, so a bad word queues none of this command's
        // answers.
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto a = answerOf(words[i]);
            if (!a)
                throw ScriptError("'" + words[i] + "' is no answer (yes, no, cancel, ok)");
            answers.push_back(*a);
        }
        for (Answer a : answers)
            m_answers.add(a);
    }

    void operation(const std::vector<std::string>& words)
    {
        // match reports in `used` how many leading words formed the command.
        std::size_t used = 0;
        const Operation* op = m_registry.match(words, used);
        if (!op) {
            // With no match, operations that begin with the same first word are listed by their
            // usage forms; the command is unknown only when there are none.
            const std::vector<const Operation*> near = m_registry.startingWith(words.front());
            if (near.empty())
                throw ScriptError("unknown command '" + words.front() + "' (see: kesr-cli edit --list)");
            std::string forms;
            for (const Operation* candidate : near)
                forms += (forms.empty() ? "" : "; ") + usage(*candidate);
            throw ScriptError("no " + words.front() + " command has this form; the forms are: " + forms);
        }
        const Args args = parseArgs(*op, words, used);
        Outcome outcome = op->run(m_image, args, m_answers);
        for (std::string& line : outcome.output)
            m_result.output.push_back(std::move(line));
        for (const std::string& n : outcome.notes)
            note(n);
    }

    // The arguments of `words`, whose first `used` words matched the operation's command.
    static Args parseArgs(const Operation& op, const std::vector<std::string>& command, std::size_t used)
    {
        // Each remaining word is tried in turn as "--flag", as a bare flag name, as NAME=VALUE for
        // an option, and finally as the next positional argument.
        const std::string use = "usage: " + usage(op);
        auto inRange = [&](const Param& p, const std::string& text) {
            const auto n = parseNumber(text);
            if (!n)
                throw ScriptError(p.name + ": '" + text + "' is not a number; " + use);
            if (*n < p.min || *n > p.max)
                throw ScriptError(p.name + " takes " + range(p.min, p.max) + ", not " + text);
            return *n;
        };
        // Lists the allowed words in the message only when there are at most 12 of them.
        auto oneOf = [&](const Param& p, const std::string& text) {
            if (std::find(p.words.begin(), p.words.end(), text) == p.words.end()) {
                // A long list is better read in --list than in one message.
                constexpr std::size_t kListed = 12;
                if (p.words.size() > kListed)
                    throw ScriptError(p.name + ": '" + text + "' is none of its " + std::to_string(p.words.size())
                        + " words (see: kesr-cli edit --list)");
                std::string choices;
                for (const std::string& c : p.words)
                    choices += (choices.empty() ? "" : ", ") + c;
                throw ScriptError(p.name + ": '" + text + "' is not one of " + choices);
            }
            return text;
        };

        // A negatable list accepts "-word", which is checked as "word" but stored with its '-'; a
        // lone "-" is checked as it stands.
        auto listed = [&](const Param& p, const std::string& text) {
            const bool negated = p.negatable && text.size() > 1 && text.front() == '-';
            oneOf(p, negated ? text.substr(1) : text);
            return text;
        };

        Args args;
        // The slots of the command.
        const std::vector<std::string> pattern = patternWords(op);
        // Only the first `used` words matched the pattern, so only those can fill slots.
        for (std::size_t i = 0; i < pattern.size() && i < used; ++i) {
            const Param* slot = slotParam(op, pattern[i]);
            if (!slot)
                continue;
            if (slot->kind == ParamKind::Integer)
                args.setInteger(slot->name, inRange(*slot, command[i]));
            else
                args.setWord(slot->name, oneOf(*slot, command[i]));
        }
        // Positional parameters are the Integer, Word and List parameters not already filled as
        // slots, in declaration order.
        std::vector<const Param*> positional;
        for (const Param& p : op.params)
            if ((p.kind == ParamKind::Integer || p.kind == ParamKind::Word || p.kind == ParamKind::List)
                && std::find(pattern.begin(), pattern.end(), p.name) == pattern.end())
                positional.push_back(&p);
        const std::vector<std::string> words(command.begin() + static_cast<std::ptrdiff_t>(used), command.end());
        std::size_t next = 0;
        bool listSeen = false;
        for (const std::string& w : words) {
            if (w.starts_with("--")) {
                const std::string name = w.substr(2);
                const auto it = std::find_if(op.params.begin(), op.params.end(),
                    [&](const Param& p) { return p.kind == ParamKind::Flag && p.name == name; });
                if (it == op.params.end())
                    throw ScriptError("unknown flag '" + w + "'; " + use);
                args.setFlag(name);
                continue;
            }
            // A flag may also be written as a bare word ("keep-colonies"), where no
            // positional value could be meant.
            if (const auto bare = std::find_if(op.params.begin(), op.params.end(),
                    [&](const Param& p) { return p.kind == ParamKind::Flag && p.name == w; });
                bare != op.params.end() && !parseNumber(w)
                && (next >= positional.size()
                    || std::find(positional[next]->words.begin(), positional[next]->words.end(), w)
                        == positional[next]->words.end())) {
                args.setFlag(w);
                continue;
            }
            // Tagged options take TAG:N; the tag is checked against the option's words and N
            // against its range, and the pair is stored as the word "tag:N". An untagged option
            // with no words is an integer, and one with words is a word.
            if (const std::size_t eq = w.find('='); eq != std::string::npos) {
                const std::string name = w.substr(0, eq);
                const auto it = std::find_if(op.params.begin(), op.params.end(),
                    [&](const Param& p) { return p.kind == ParamKind::Option && p.name == name; });
                if (it == op.params.end())
                    throw ScriptError("unknown option '" + name + "'; " + use);
                const std::string value = w.substr(eq + 1);
                if (it->tagged) {
                    const std::size_t colon = value.find(':');
                    if (colon == std::string::npos)
                        throw ScriptError(name + ": '" + value + "' is not TAG:N; " + use);
                    const std::string tag = oneOf(*it, value.substr(0, colon));
                    args.setWord(name, tag + ':' + std::to_string(inRange(*it, value.substr(colon + 1))));
                } else if (it->words.empty())
                    args.setInteger(name, inRange(*it, value));
                else
                    args.setWord(name, oneOf(*it, value));
                continue;
            }
            // Integer and Word parameters advance `next`; a List does not, so it absorbs every
            // positional word that follows.
            if (next >= positional.size())
                throw ScriptError("too many arguments at '" + w + "'; " + use);
            const Param& p = *positional[next];
            if (p.kind == ParamKind::Integer) {
                args.setInteger(p.name, inRange(p, w));
                ++next;
            } else if (p.kind == ParamKind::Word) {
                args.setWord(p.name, oneOf(p, w));
                ++next;
            } else if (p.words.empty()) {
                args.append(inRange(p, w));
                listSeen = true;
            } else {
                args.appendWord(listed(p, w));
                listSeen = true;
            }
        }
        // Parameters never reached are missing if required, except a List that received at least
        // one item.
        for (std::size_t i = next; i < positional.size(); ++i) {
            const Param& p = *positional[i];
            if (p.required && (p.kind != ParamKind::List || !listSeen))
                throw ScriptError("missing " + p.name + "; " + use);
        }
        return args;
    }

    const Registry& m_registry;
    SaveImage& m_image;
    const LanguageTable* m_texts;
    RunResult& m_result;
    // Answers queued by `answer` commands, shared by setters, operations and finish.
    ScriptedAnswers m_answers;
    // Origin of the command currently running; note uses it as the prefix.
    std::string m_origin;
};

} // namespace

std::optional<std::int64_t> parseNumber(std::string_view text)
{
    bool negative = false;
    // Only one sign is allowed; a bare "-" or an empty text leaves nothing and gives none.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Far beyond every field's range; a longer number saturates there and is clamped like one.
    constexpr std::int64_t kCap = std::int64_t{1} << 48;
    std::int64_t v = 0;
    for (char c : text) {
        // Spaces, decimal points and any other non-digit make the whole text no number.
        if (c < '0' || c > '9')
            return std::nullopt;
        v = std::min(v * 10 + (c - '0'), kCap);
    }
    return negative ? -v : v;
}

// Quotes can start inside a word: ab"c d"e gives the one word "abc de". A bare "" still counts as
// a word and gives an empty string. Outside quotes a backslash is an ordinary character.
std::vector<std::string> tokenize(std::string_view command)
{
    std::vector<std::string> words;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted) {
            if (c == '\\' && i + 1 < command.size() && (command[i + 1] == '"' || command[i + 1] == '\\'))
                current += command[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
            continue;
        }
        if (c == '#')
            break;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord)
                words.push_back(std::move(current));
            current.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"')
            quoted = true;
        else
            current += c;
    }
    // An unclosed quote is an error rather than a word that runs to the end of the line.
    if (quoted)
        throw ScriptError("a quote is not closed");
    if (inWord)
        words.push_back(std::move(current));
    return words;
}

// The field part follows the last "].", so brackets inside filters, as in "player[*:f[1]=2].name",
// do not end the selection early.
Target parseTarget(std::string_view expr)
{
    const std::string whole = str(expr);
    const std::size_t open = expr.find('[');
    const std::size_t close = expr.rfind("].");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        throw ScriptError("'" + whole + "' is not TABLE[INDEX].FIELD");
    Target t;
    t.table = str(expr.substr(0, open));
    if (t.table.empty())
        throw ScriptError("'" + whole + "' names no table");
    const std::string_view selection = expr.substr(open + 1, close - open - 1);
    fieldWithElement(expr.substr(close + 2), t.field, t.element);

    if (!selection.starts_with("*")) {
        const auto n = parseNumber(selection);
        if (!n)
            throw ScriptError("'" + str(selection) + "' is no index (a number, * or *:FIELD=VALUE)");
        // Huge indexes are clamped to the int range, so they fail select's range check instead of
        // wrapping to some valid record.
        t.index = static_cast<int>(
            std::clamp<std::int64_t>(*n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return t;
    }
    std::string_view rest = selection.substr(1);
    // A bare '*' selects every record in use.
    if (rest.empty())
        return t;
    if (rest.front() != ':')
        throw ScriptError("'" + str(selection) + "' is no selection (*, or *:FIELD=VALUE,...)");
    rest.remove_prefix(1);
    while (true) {
        const std::size_t comma = rest.find(',');
        // Conditions are split on commas, so a trailing comma leaves an empty condition, which
        // fails for lacking '='.
        const std::string_view condition = rest.substr(0, comma);
        const std::size_t eq = condition.find('=');
        if (eq == std::string_view::npos)
            throw ScriptError("filter '" + str(condition) + "' is not FIELD=VALUE or FIELD!=VALUE");
        Filter f;
        // "a!=b" gives eq 2 and a '!' before it, so the field is "a" and the test is negated; a
        // value may be empty, as in "f=".
        f.negated = eq > 0 && condition[eq - 1] == '!';
        fieldWithElement(condition.substr(0, f.negated ? eq - 1 : eq), f.field, f.element);
        f.value = str(condition.substr(eq + 1));
        t.filters.push_back(std::move(f));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return t;
}

std::vector<Line> splitScript(std::string_view text, std::string_view origin)
{
    std::vector<Line> lines;
    int number = 0;
    // The loop runs at least once, and a final newline ends it without adding an empty line.
    while (!text.empty() || number == 0) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Windows line endings are accepted by dropping the '\r'.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        // Blank lines and comment lines are skipped, but still counted, so origins keep the file's
        // real line numbers; the kept text is not trimmed.
        if (first != std::string_view::npos && line[first] != '#')
            lines.push_back({str(line), str(origin) + ":" + std::to_string(number)});
        if (end == std::string_view::npos)
            break;
    }
    return lines;
}

std::string printable(std::string_view text, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The limit is checked before each byte and counts output bytes, so an escape uses four of
        // them; the note gives the full input length in bytes.
        if (out.size() >= limit) {
            out += "... (" + std::to_string(text.size()) + " bytes)";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes of 0x80 and above pass through unchanged, so UTF-8 text is kept readable.
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Failure::text() const
{
    // The command is the line as written: a huge line is shown by its beginning only.
    constexpr std::size_t kShownCommand = 200;
    constexpr std::size_t kShownMessage = 400;
    // An empty command, as for a failure with no line behind it, leaves out its part and its
    // separator.
    return origin + ": " + (command.empty() ? "" : printable(command, kShownCommand) + ": ")
        + printable(message, kShownMessage);
}

RunResult runScript(
    const Registry& registry, SaveImage& image, std::span<const Line> lines, const LanguageTable* texts, Questions* ask)
{
    RunResult result;
    // All commands work on this copy; the caller's image changes only at the end.
    SaveImage work = image;
    // The random state is saved so a failed run leaves it as it was before.
    const Random randomBefore = programRandom();
    Run run(registry, work, texts, result, ask);
    PendingWork pending;
    const PendingScope scope(pending);
    for (const Line& line : lines) {
        // This trimmed copy is used only for display in a Failure; tokenize receives the line as
        // written.
        std::string command = line.text;
        command.erase(0, command.find_first_not_of(" \t"));
        while (!command.empty() && (command.back() == ' ' || command.back() == '\t' || command.back() == '\r'))
            command.pop_back();
        try {
            // Tokenizing happens inside the try, so an unclosed quote becomes a failure of this
            // line.
            const std::vector<std::string> words = tokenize(line.text);
            if (words.empty())
                continue;
            run.command(line, words);
        } catch (const ScriptError& e) {
            result.failure = Failure{line.origin, command, e.what()};
        } catch (const UnansweredQuestion& e) {
            result.failure = Failure{line.origin, command, run.unanswered(e.question())};
        } catch (const std::exception& e) {
            result.failure = Failure{line.origin, command, std::string("internal error: ") + e.what()};
        }
        // The first failure stops the script; the image is left unchanged and the random state
        // restored.
        if (result.failure) {
            programRandom() = randomBefore;
            return result;
        }
    }
    // What the pages left to the end, as their OK does it.
    if (const std::optional<Failure> failed = run.finish(pending)) {
        // A failure in the deferred work is handled like a line's failure.
        result.failure = failed;
        programRandom() = randomBefore;
        return result;
    }
    // Unused answers are reported as a note, not as a failure.
    if (const std::size_t unused = run.unusedAnswers())
        result.notes.push_back(std::to_string(unused) + " answer(s) given but never asked for");
    // Reached only when every command and the pending work succeeded.
    image = work;
    return result;
}

} // namespace kesr::script
