/*
 * Converts between Windows-1252 bytes and QString one character at a time, and wraps
 * language-table lookups and placeholder formatting so that widgets receive Unicode.
 */
#include "ui/Texts.h"

#include "core/Cp1252.h"
#include "core/LanguageTable.h"

namespace kesr::ui {

QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        out += QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(c))));
    return out;
}

std::string toCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // toUcs4 yields whole code points, so a surrogate pair becomes one byte, not two.
    for (char32_t cp : text.toUcs4())
        out += static_cast<char>(unicodeToCp1252(cp));
    return out;
}

QString uiText(const LanguageTable& texts, int id) { return fromCp1252(texts.text(id)); }

QString uiFormat(const LanguageTable& texts, int id, const std::vector<PlaceholderValue>& args)
{
    return fromCp1252(formatText(texts.text(id), args));
}

} // namespace kesr::ui
