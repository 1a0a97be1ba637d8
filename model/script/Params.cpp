/*
 * Builds command parameters, reads parsed arguments back by name, computes byte regions of records
 * and fields, and renders parameters as usage lines and help text. The builders fill Param with
 * kind, name, bounds, words, whether it is required and its meaning. Args::integer and Args::word
 * treat a missing name as a program error, while the option accessors return nullopt. patternWords
 * and slotParam find the parameters named inside a command's words, and usage writes that pattern
 * followed by the remaining parameters. describe gives each parameter's fuller line, shortening
 * number runs and FROM:TO sets.
 */
#include "script/Registry.h"

#include <algorithm>

#include "script/Fault.h"
#include "script/Runner.h"

// The parameters of a command: their builders, the arguments a line gives them,
// the regions they touch and how usage and help show them.
namespace kesr::script {

// Integer and word parameters are required; flags and options never are, and list and wordList
// take it from the caller.
Param integer(std::string name, std::int64_t min, std::int64_t max, std::string meaning)
{
    return {ParamKind::Integer, std::move(name), min, max, {}, true, std::move(meaning)};
}

Param word(std::string name, std::vector<std::string> words, std::string meaning)
{
    return {ParamKind::Word, std::move(name), 0, 0, std::move(words), true, std::move(meaning)};
}

Param optionalWord(std::string name, std::vector<std::string> words, std::string meaning)
{
    return {ParamKind::Word, std::move(name), 0, 0, std::move(words), false, std::move(meaning)};
}

Param wordList(std::string name, std::vector<std::string> words, bool negatable, bool required, std::string meaning)
{
    return {ParamKind::List, std::move(name), 0, 0, std::move(words), required, std::move(meaning), negatable};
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

// The tags sit in words, and the argument is stored as the word "tag:N" with N limited to
// min..max.
Param taggedOption(
    std::string name, std::vector<std::string> tags, std::int64_t min, std::int64_t max, std::string meaning)
{
    Param p{ParamKind::Option, std::move(name), min, max, std::move(tags), false, std::move(meaning)};
    p.tagged = true;
    return p;
}

Param list(std::string name, std::int64_t min, std::int64_t max, bool required, std::string meaning)
{
    return {ParamKind::List, std::move(name), min, max, {}, required, std::move(meaning)};
}

// A missing name calls fault, which never returns: a handler asks only for arguments its
// parameters make required, so absence is a program error, not a script error.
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

bool Args::flag(std::string_view name) const { return m_flags.find(name) != m_flags.end(); }

// Options share the integer map, so this returns nullopt only when the line did not give the
// option.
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

// Splits a tagged argument such as "percent:12" into ("percent", 12); an absent argument or one
// without a colon gives nullopt.
std::optional<std::pair<std::string, std::int64_t>> Args::tagged(std::string_view name) const
{
    const auto it = m_words.find(name);
    if (it == m_words.end())
        return std::nullopt;
    const std::size_t colon = it->second.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return std::pair{it->second.substr(0, colon), std::stoll(it->second.substr(colon + 1))};
}

// A negative index or count gives an empty region; first 100, size 50, index 2, count 1 gives
// offset 200, length 50.
Region recordRegion(std::size_t first, std::size_t size, int index, int count)
{
    if (index < 0 || count < 0)
        return {};
    return {first + size * static_cast<std::size_t>(index), size * static_cast<std::size_t>(count)};
}

// offset 16, recordStride 100, elementStride 4, record 2, element 3 give offset 228 of `width`
// bytes; an unknown place or a negative index gives an empty region.
Region Place::of(int record, int element) const
{
    if (!known() || record < 0 || element < 0)
        return {};
    return {
        offset + recordStride * static_cast<std::size_t>(record) + elementStride * static_cast<std::size_t>(element),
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

// At most nine characters keep n small, and one leading '-' is allowed: "-12" gives -12, while
// "1a" gives nullopt.
std::optional<std::int64_t> wholeNumber(const std::string& word)
{
    if (word.empty() || word.size() > 9)
        return std::nullopt;
    std::int64_t n = 0;
    for (std::size_t i = word[0] == '-' ? 1 : 0; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return std::nullopt;
        n = n * 10 + (word[i] - '0');
    }
    // For "-" alone the loop reads no digit and n stays 0, so it is refused here.
    if (word == "-")
        return std::nullopt;
    return word[0] == '-' ? -n : n;
}

// Words for a reader: runs of three or more consecutive numbers become "0..71".
std::string compactWords(const std::vector<std::string>& words)
{
    // Example: 0 1 2 3 5 7 gives "0..3|5|7", while 4 5 stay as two words because a run needs
    // three.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < words.size();) {
        std::size_t end = i + 1;
        if (const auto first = wholeNumber(words[i])) {
            // A word that is no number gives nullopt, which never equals the expected value and so
            // ends the run.
            while (end < words.size() && wholeNumber(words[end]) == *first + static_cast<std::int64_t>(end - i))
                ++end;
        }
        if (end - i >= 3) {
            out.push_back(words[i] + ".." + words[end - 1]);
        } else {
            out.insert(out.end(), words.begin() + static_cast<std::ptrdiff_t>(i),
                words.begin() + static_cast<std::ptrdiff_t>(end));
        }
        i = end;
    }
    return joined(out, '|');
}

// Words that are every pairing FROM:TO of two sets, in order: the two sets, so that
// a rule over many values does not list each pair.
struct Pairs {
    std::vector<std::string> from;
    std::vector<std::string> to;
};

// Each word must hold exactly one colon. A FROM is added whenever it changes from the previous
// word, and TO values are taken only while the first FROM lasts. The count and exact-order checks
// then confirm the full grid: a:x a:y b:x b:y gives FROM a,b and TO x,y. At least two FROM values
// are needed.
std::optional<Pairs> asPairs(const std::vector<std::string>& words)
{
    Pairs pairs;
    for (const std::string& w : words) {
        const std::size_t colon = w.find(':');
        if (colon == std::string::npos || w.find(':', colon + 1) != std::string::npos)
            return std::nullopt;
        const std::string from = w.substr(0, colon);
        const std::string to = w.substr(colon + 1);
        if (pairs.from.empty() || pairs.from.back() != from)
            pairs.from.push_back(from);
        if (pairs.from.size() == 1)
            pairs.to.push_back(to);
    }
    if (pairs.from.size() < 2 || words.size() != pairs.from.size() * pairs.to.size())
        return std::nullopt;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] != pairs.from[i / pairs.to.size()] + ':' + pairs.to[i % pairs.to.size()])
            return std::nullopt;
    return pairs;
}

// A tagged option's forms: "percent:N|points:N".
std::string taggedText(const Param& p)
{
    std::vector<std::string> forms;
    for (const std::string& tag : p.words)
        forms.push_back(tag + ":N");
    return joined(forms, '|');
}

std::string wordsText(const std::vector<std::string>& words)
{
    if (const auto pairs = asPairs(words))
        return "FROM:TO, FROM " + compactWords(pairs->from) + ", TO " + compactWords(pairs->to);
    return compactWords(words);
}

} // namespace

// Splits on single spaces: "research P field" gives research, P, field. The `<=` bound adds the
// last word, and an empty pattern gives one empty word.
std::vector<std::string> patternWords(const Operation& op)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= op.words.size()) {
        const std::size_t end = std::min(op.words.find(' ', start), op.words.size());
        out.push_back(op.words.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Only integer and word parameters can stand in the pattern; the first one with that name is
// taken.
const Param* slotParam(const Operation& op, std::string_view patternWord)
{
    for (const Param& p : op.params)
        if (p.name == patternWord && (p.kind == ParamKind::Integer || p.kind == ParamKind::Word))
            return &p;
    return nullptr;
}

// Examples: "P: 0..7", "--force", "F=percent:N|points:N, N 0..100".
std::string describe(const Param& p)
{
    const std::string numbers = std::to_string(p.min) + ".." + std::to_string(p.max);
    switch (p.kind) {
    case ParamKind::Integer:
        return p.name + ": " + numbers;
    case ParamKind::List:
        if (p.words.empty())
            return p.name + ": " + numbers;
        return p.name + ": " + (p.negatable ? "[-]" : "") + wordsText(p.words);
    case ParamKind::Option:
        if (p.tagged)
            return p.name + "=" + taggedText(p) + ", N " + numbers;
        return p.name + "=" + (p.words.empty() ? numbers : wordsText(p.words));
    case ParamKind::Flag:
        return "--" + p.name;
    case ParamKind::Word:
        return p.name + ": " + wordsText(p.words);
    }
    // Reached only for a kind outside the enum's listed values.
    return p.name;
}

namespace {

// A word parameter in a usage line: its words, or its name when they are many
// (the parameter's line in --list gives them).
std::string wordsShown(const Param& p)
{
    // A word slot in a usage line shows its words when there are up to three, and its name
    // otherwise.
    constexpr std::size_t kShown = 3;
    return p.words.size() > kShown ? p.name : joined(p.words, '|');
}

// An option's value in a usage line: N for a number, FROM:TO for a rule over pairs,
// its words when they are few, else WORD (the parameter's line gives them).
std::string optionShown(const Param& p)
{
    // An option shows its words when there are up to four, and WORD otherwise.
    constexpr std::size_t kShown = 4;
    if (p.words.empty())
        return "N";
    if (p.tagged)
        return taggedText(p);
    if (asPairs(p.words))
        return "FROM:TO";
    return p.words.size() > kShown ? "WORD" : joined(p.words, '|');
}

} // namespace

std::string usage(const Operation& op)
{
    std::string out;
    // The command's words, each slot shown as its parameter.
    for (const std::string& w : patternWords(op)) {
        if (!out.empty())
            out += ' ';
        const Param* slot = slotParam(op, w);
        // An integer slot shows its name, and a word slot shows its words or its name.
        out += !slot ? w : slot->kind == ParamKind::Integer ? slot->name : wordsShown(*slot);
    }
    const std::vector<std::string> pattern = patternWords(op);
    for (const Param& p : op.params) {
        // Parameters already shown in the pattern are left out, so each one is listed once.
        if (slotParam(op, p.name) && std::find(pattern.begin(), pattern.end(), p.name) != pattern.end())
            continue;
        out += ' ';
        switch (p.kind) {
        case ParamKind::Integer:
            out += p.name;
            break;
        case ParamKind::Word:
            out += p.required ? wordsShown(p) : "[" + wordsShown(p) + "]";
            break;
        case ParamKind::Flag:
            out += "[--" + p.name + "]";
            break;
        case ParamKind::Option:
            out += "[" + p.name + "=" + optionShown(p) + "]";
            break;
        case ParamKind::List:
            out += p.required ? p.name + "..." : "[" + p.name + "...]";
            break;
        }
    }
    return out;
}

// Turns an integer Value into decimal text and passes text through, so a setter can hand either
// kind to a text-parsing commit.
std::string numberText(const Value& value)
{
    if (const auto* n = std::get_if<std::int64_t>(&value))
        return std::to_string(*n);
    return std::get<std::string>(value);
}

// The third member is left empty.
SetResult boundedResult(const BoundedResult& result) { return {result.value, result.corrected, {}}; }

} // namespace kesr::script
