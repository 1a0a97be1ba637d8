/*
 * Holds the interface texts in two vectors: m_texts for the interface and the language names,
 * m_added for texts numbered from kFirstAdded, with has and slot routing a number to one of them.
 * build sizes the table and fills it from the built-in source. loadLanguageFrom then overwrites
 * texts from one [LANG] section, but only numbers that already have a slot, so build must come
 * first. Every store goes through setText, which cuts the text to kTextCapacity.
 */
#include "core/LanguageTable.h"

#include <algorithm>

#include "core/Cp1252.h"
#include "core/FileRead.h"
#include "core/LanguageFile.h"

namespace kesr {

namespace {
// The empty text that text() hands back by reference for a number without a slot.
const std::string kNoText;
}

void LanguageTable::build(std::string_view builtinSource, int languageCount)
{
    // One name slot per language, and at least one: with 3 languages the table has 2278 slots, and
    // 2275..2277 name them.
    m_texts.assign(static_cast<std::size_t>(kFirstLanguageName + std::max(languageCount, 1)), std::string());
    m_added.clear();
    m_traits = LanguageTraits();
    // The built-in source is UTF-8 for the sake of its editors; the table holds Windows-1252.
    forEachLine(builtinSource, std::string_view::npos, [&](std::string_view raw) {
        // Lines are not split into pieces and values are not cut here. setText cuts after the
        // UTF-8 to Windows-1252 conversion, so the limit counts Windows-1252 bytes.
        const ParsedLine line = parseLine(raw, std::string_view::npos);
        if (line.kind == ParsedLine::Kind::Other) {
            if (auto setting = parseLanguageSetting(raw)) {
                setting->value = utf8ToCp1252(setting->value);
                applyLanguageSetting(m_traits, *setting);
            }
            return;
        }
        // The built-in source keeps no section state: every entry line is placed, whatever header
        // comes before it.
        if (line.kind == ParsedLine::Kind::Entry)
            place(line.key, utf8ToCp1252(line.value));
    });
}

void LanguageTable::place(long key, std::string_view text)
{
    // For example, key 3005 with no added texts yet grows m_added to six slots, 3000..3005, and
    // the first five stay empty.
    if (key >= kFirstAdded && key < kFirstAdded + kAddedCapacity) {
        // The added texts reach as far as the highest number the program defines.
        const auto index = static_cast<std::size_t>(key - kFirstAdded);
        if (m_added.size() <= index)
            m_added.resize(index + 1);
    } else if (key < 0 || key >= kBuiltinCount) {
        return;
    }
    setText(static_cast<int>(key), text);
}

bool LanguageTable::loadLanguage(const std::filesystem::path& file, int n)
{
    std::string text;
    if (readRegularText(file, kMaxLanguageFileBytes, text) != FileReadError::None)
        return false;
    loadLanguageFrom(text, n);
    return true;
}

void LanguageTable::loadLanguageFrom(std::string_view text, int n)
{
    int section = -1;
    bool active = false;
    // The walk ends at the first line of the section after the n-th. With n = 1, the third [LANG]
    // header makes section 2, and the visitor returns false.
    forEachLine(text, kLanguageLinePiece, [&](std::string_view raw) {
        const ParsedLine line = parseLine(raw);
        if (line.kind == ParsedLine::Kind::Header) {
            if (equalsIgnoreCase(line.name, "LANG")) {
                ++section;
                // Sections count from 0 in file order, so n = 1 takes the texts under the second
                // [LANG] header.
                active = section == n;
                // The section's settings replace those of the language before; texts do not.
                if (active)
                    m_traits = LanguageTraits();
            } else {
                // Any other header, such as [OPTIONS], ends the section being taken.
                active = false;
            }
        } else if (line.kind == ParsedLine::Kind::Entry && active && has(static_cast<int>(line.key))) {
            // has() drops numbers the built table gives no slot, such as a language name past
            // languageCount or an added text beyond the highest one the built-in source placed.
            setText(static_cast<int>(line.key), line.value);
        } else if (line.kind == ParsedLine::Kind::Other && active) {
            if (auto setting = parseLanguageSetting(raw))
                applyLanguageSetting(m_traits, *setting);
        }
        // Past the section nothing more is taken.
        return section <= n;
    });
}

// For example, with 3 languages size() is 2278, so 2500 has no slot. Text 3000 has one only once
// m_added holds at least one text.
bool LanguageTable::has(int n) const
{
    if (n >= kFirstAdded)
        return n - kFirstAdded < static_cast<int>(m_added.size());
    return n >= 0 && n < size();
}

std::string* LanguageTable::slot(int n)
{
    if (!has(n))
        return nullptr;
    if (n >= kFirstAdded)
        return &m_added[static_cast<std::size_t>(n - kFirstAdded)];
    return &m_texts[static_cast<std::size_t>(n)];
}

// A reference into the vectors stays valid until build refills the table or place grows m_added.
const std::string& LanguageTable::text(int n) const
{
    if (!has(n))
        return kNoText;
    return n >= kFirstAdded ? m_added[static_cast<std::size_t>(n - kFirstAdded)] : m_texts[static_cast<std::size_t>(n)];
}

// Numbers without a slot are ignored; the stored text is at most kTextCapacity bytes.
void LanguageTable::setText(int n, std::string_view value)
{
    if (std::string* text = slot(n))
        text->assign(value.substr(0, kTextCapacity));
}

} // namespace kesr
