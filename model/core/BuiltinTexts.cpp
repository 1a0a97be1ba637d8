/*
 * Fills a LanguageTable with the program's built-in interface texts, added texts and traits.
 */
#include "core/BuiltinTexts.h"

#include <algorithm>

#include "core/LanguageTable.h"

namespace kesr {

void LanguageTable::build(int languageCount)
{
    // Room for the interface slots plus one name per language, with at least one even when
    // languageCount is zero or negative; interface texts past that size are dropped.
    m_texts.assign(static_cast<std::size_t>(kFirstLanguageName + std::max(languageCount, 1)), std::string());
    const BuiltinTextList interface = builtinInterfaceTexts();
    const std::size_t count = std::min(interface.size(), m_texts.size());
    for (std::size_t n = 0; n < count; ++n)
        m_texts[n] = interface[n];
    const BuiltinTextList added = builtinAddedTexts();
    m_added.clear();
    m_added.reserve(added.size());
    for (std::size_t n = 0; n < added.size(); ++n)
        m_added.emplace_back(added[n]);
    m_traits = builtinTraits();
}

} // namespace kesr
