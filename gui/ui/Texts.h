#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QList>
#include <QString>

#include "core/Format.h"

namespace kesr {
class LanguageTable;
}

namespace kesr::ui {

// Windows-1252 bytes (texts and names) to Qt's Unicode and back; a character
// Windows-1252 cannot hold becomes '?'.
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);

// Text `id` of the language table, for a widget.
QString uiText(const LanguageTable& texts, int id);
// Text `id` with its printf-style placeholders filled ("%s", "%i", "%02i" ...).
// String arguments are Windows-1252, like the texts.
QString uiFormat(const LanguageTable& texts, int id, const std::vector<PlaceholderValue>& args);

} // namespace kesr::ui
