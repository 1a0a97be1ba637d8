/*
 * Loads Qt's qtbase translation catalog for a language code from a folder and installs it on the
 * application. The translator is held so that following another code, or destroying the object,
 * removes it again.
 */
#include "ui/QtTexts.h"

#include <utility>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kesr::ui {

QString QtTexts::defaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QtTexts::QtTexts(QString folder)
    : m_folder(std::move(folder))
{
}

QtTexts::~QtTexts() { drop(); }

bool QtTexts::follow(std::string_view code)
{
    // The previous catalog is removed first, so a failed call leaves Qt in English rather than in
    // the old language.
    drop();
    if (code.empty() || !QCoreApplication::instance())
        return false;
    // The locale, not the code, names the file: a code never becomes part of a path,
    // and "de_AT" finds qtbase_de.qm.
    const QLocale locale(QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
    // A code QLocale cannot read gives the C locale, for which there is no catalog.
    if (locale.language() == QLocale::C)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), m_folder)
        || !QCoreApplication::installTranslator(translator.get()))
        return false;
    m_translator = std::move(translator);
    return true;
}

QString QtTexts::catalog() const { return m_translator ? m_translator->filePath() : QString(); }

void QtTexts::drop()
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
}

} // namespace kesr::ui
