#include "core/BuiltinTexts.h"

#include <algorithm>

#include "core/LanguageTable.h"

namespace kesr {

void LanguageTable::build(int languageCount)
{
    m_texts.assign(static_cast<std::size_t>(kFirstLanguageName + std::max(languageCount, 1)), std::string());
    const std::span<const std::string_view> interface = builtinInterfaceTexts();
    std::copy_n(interface.begin(), std::min(interface.size(), m_texts.size()), m_texts.begin());
    const std::span<const std::string_view> added = builtinAddedTexts();
    m_added.assign(added.begin(), added.end());
    m_traits = builtinTraits();
}

} // namespace kesr
