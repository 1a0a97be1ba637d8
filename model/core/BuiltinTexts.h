#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/LanguageFile.h"

namespace kesr {

// A list of built-in texts: the texts laid end to end and where each one ends, so
// that the list holds no pointer for the loader to relocate at every start.
class BuiltinTextList {
public:
    BuiltinTextList(std::string_view chars, std::span<const std::uint32_t> ends)
        : m_chars(chars)
        , m_ends(ends)
    {
    }
    std::size_t size() const { return m_ends.size(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return m_chars.substr(begin, m_ends[i] - begin);
    }

private:
    std::string_view m_chars;
    std::span<const std::uint32_t> m_ends;
};

// The program's own texts in Windows-1252, made from its built-in source when the
// program is built, so that a start parses nothing but the language file: the
// interface's slots from 0 on, and the texts added since from LanguageTable::kFirstAdded on.
BuiltinTextList builtinInterfaceTexts();
BuiltinTextList builtinAddedTexts();
// The settings the built-in source names.
LanguageTraits builtinTraits();

} // namespace kesr
