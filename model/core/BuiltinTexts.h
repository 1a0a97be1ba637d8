#pragma once

#include <span>
#include <string_view>

#include "core/LanguageFile.h"

namespace kesr {

// The program's own texts in Windows-1252, made from its built-in source when the
// program is built, so that a start parses nothing but the language file: the
// interface's slots from 0 on, and the texts added since from LanguageTable::kFirstAdded on.
std::span<const std::string_view> builtinInterfaceTexts();
std::span<const std::string_view> builtinAddedTexts();
// The settings the built-in source names.
LanguageTraits builtinTraits();

} // namespace kesr
