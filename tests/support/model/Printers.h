#pragma once

#include <ostream>

#include "core/LanguageFile.h"

namespace kesr {

// Readable test output for a language's settings.
inline void PrintTo(const LanguageTraits& traits, std::ostream* out)
{
    *out << "{code \"" << traits.code << "\", separator \"" << traits.thousandsSeparator << "\", description file \""
         << traits.descriptionFile << "\"}";
}

} // namespace kesr
