#pragma once

#include <string_view>

#include <QList>
#include <QString>

namespace kesr::ui {

// Windows-1252 bytes (texts and names) to Qt's Unicode and back; a character
// Windows-1252 cannot hold becomes '?'.
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);

} // namespace kesr::ui
