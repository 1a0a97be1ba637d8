#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/Registry.h"

// The words of options that name values: a word before the numbers of a table ("all",
// "none"), and a "FROM:TO" option as the automation commands take it: a value before
// the colon (or "all"), a value after it (or "random"). A command gets the two entries
// of its dialog's combo boxes, where "all" and "random" follow the values.
namespace kesr::script {

// The values 0..count-1 by number, or, given codes, each value by its code.
inline std::vector<std::string> valueNames(int count)
{
    std::vector<std::string> names;
    for (int v = 0; v < count; ++v)
        names.push_back(std::to_string(v));
    return names;
}

template <class Codes>
std::vector<std::string> valueNames(const Codes& codes)
{
    std::vector<std::string> names;
    for (const auto code : codes)
        names.push_back(std::to_string(static_cast<int>(code)));
    return names;
}

// `word`, then the numbers 0..count-1.
inline std::vector<std::string> wordAndNumbers(std::string word, int count)
{
    std::vector<std::string> words{std::move(word)};
    for (std::string& name : valueNames(count))
        words.push_back(std::move(name));
    return words;
}

// Every pairing FROM:TO of two word lists, in order.
inline std::vector<std::string> pairWords(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    std::vector<std::string> words;
    for (const std::string& f : from)
        for (const std::string& t : to)
            words.push_back(f + ":" + t);
    return words;
}

inline std::vector<std::string> ruleWords(const std::vector<std::string>& values)
{
    std::vector<std::string> from = values;
    from.push_back("all");
    std::vector<std::string> to = values;
    to.push_back("random");
    return pairWords(from, to);
}

// A word's place among the words; their count for a word not among them, which is
// where "all" and "random" stand.
inline int entryOf(const std::vector<std::string>& words, std::string_view word)
{
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == word)
            return static_cast<int>(i);
    return static_cast<int>(words.size());
}

// The entries on both sides of a FROM:TO option, if it was given.
inline std::optional<std::pair<int, int>> ruleEntries(
    const Args& args, std::string_view option, const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    const std::optional<std::string> word = args.optionWord(option);
    if (!word)
        return std::nullopt;
    const std::size_t colon = word->find(':');
    const std::string_view text = *word;
    return std::pair{entryOf(from, text.substr(0, colon)), entryOf(to, text.substr(colon + 1))};
}

} // namespace kesr::script
