#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageFile.h"

namespace kesr {

// The numbered texts of the interface, in Windows-1252 bytes.
// Slots 0..2274 are the interface; the next L slots (2275..2274+L) name the L languages.
// Texts added since the first release are numbered from 3000 on (kFirstAdded), so
// that they never meet the language names, however many languages a file has.
class LanguageTable {
public:
    static constexpr int kBuiltinCount = 2276;
    static constexpr int kFirstLanguageName = 2275;
    static constexpr int kFirstAdded = 3000;
    static constexpr int kAddedCapacity = 2000; // texts 3000..4999

    LanguageTable() = default;

    // Creates 2275 + languageCount empty slots and fills slots 0..2275 and the
    // language's settings from the built-in source (language-file grammar, UTF-8).
    void build(std::string_view builtinSource, int languageCount);
    // The same with the built-in texts of the program, as the program was built with them.
    void build(int languageCount);

    // Overwrites texts from the n-th [LANG] section of the file, and takes the
    // section's settings (the defaults for those it does not name); false if the file
    // cannot be read. Without an n-th section nothing changes.
    bool loadLanguage(const std::filesystem::path& file, int n);
    // The same from the file's text held in memory.
    void loadLanguageFrom(std::string_view text, int n);

    // The settings of the language loaded last.
    const LanguageTraits& traits() const { return m_traits; }
    void setTraits(const LanguageTraits& traits) { m_traits = traits; }
    const std::string& thousandsSeparator() const { return m_traits.thousandsSeparator; }

    // Slots of the built-in table (interface and language names); texts from
    // kFirstAdded on are counted apart.
    int size() const { return static_cast<int>(m_texts.size()); }
    // Whether text n has a slot in the table.
    bool has(int n) const;
    // Every number with a slot, ascending.
    template <class F>
    void forEachNumber(F&& f) const
    {
        for (int n = 0; n < size(); ++n)
            f(n);
        for (int n = kFirstAdded; n < kFirstAdded + static_cast<int>(m_added.size()); ++n)
            f(n);
    }
    int languageCount() const { return size() - kFirstLanguageName; }
    // Text n, or an empty text for a number outside the table.
    const std::string& text(int n) const;
    void setText(int n, std::string_view value);
    bool empty() const { return m_texts.empty(); }

private:
    std::string* slot(int n);
    // Text `key` of the built-in source: an interface text or an added one.
    void place(long key, std::string_view text);

    std::vector<std::string> m_texts;
    std::vector<std::string> m_added;
    LanguageTraits m_traits;
};

// The program's built-in texts (language-file grammar, UTF-8) and release history.
std::string_view builtinLanguageSource();
std::string_view builtinHistory();

} // namespace kesr
