/*
 * Keeps the editor's language, last folder and window positions in a settings store chosen by
 * useNativeFile or useFile, and opens the store afresh for each read or write. With no store
 * chosen, or one that cannot be read, reads give nothing and writes are dropped; an unreadable
 * store is reported once per choice. Window positions set in this session are also kept in memory
 * and answered from there before the store is asked.
 */
#include "ui/Settings.h"

#include <memory>

#include <QCoreApplication>
#include <QHash>
#include <QSettings>

namespace kesr::ui::settings {

namespace {

enum class Source { None, Native, File };

struct Store {
    Source source = Source::None;
    QString file;
    QHash<QString, QPoint> places; // this session's
    // Set after the first warning, so each choice of store warns at most once; useNativeFile and
    // useFile reset it.
    bool warned = false;
};

Store& store()
{
    static Store s;
    return s;
}

const QString kLanguage = QStringLiteral("language");
const QString kFolder = QStringLiteral("folder");
const QString kPlaces = QStringLiteral("places/");

// The settings file, or nothing when none is in use or it cannot be read.
std::unique_ptr<QSettings> open()
{
    Store& s = store();
    std::unique_ptr<QSettings> settings;
    switch (s.source) {
    case Source::None:
        return nullptr;
    case Source::Native:
        // The organization name falls back to "kesr" when the application has none.
        settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
            QCoreApplication::organizationName().isEmpty() ? QStringLiteral("kesr")
                                                           : QCoreApplication::organizationName(),
            QStringLiteral("kesr"));
        break;
    case Source::File:
        settings = std::make_unique<QSettings>(s.file, QSettings::IniFormat);
        break;
    }
    if (settings->status() != QSettings::NoError) {
        if (!s.warned)
            qWarning("kesr: the settings file %s cannot be read; it is ignored", qPrintable(settings->fileName()));
        s.warned = true;
        return nullptr;
    }
    return settings;
}

} // namespace

void useNativeFile()
{
    store().source = Source::Native;
    store().warned = false;
}

void useFile(const QString& path)
{
    // An empty path turns settings off entirely instead of naming a file.
    store().source = path.isEmpty() ? Source::None : Source::File;
    store().file = path;
    store().warned = false;
}

std::optional<int> language()
{
    const auto settings = open();
    if (!settings || !settings->contains(kLanguage))
        return std::nullopt;
    bool ok = false;
    const int n = settings->value(kLanguage).toInt(&ok);
    // A stored value that is not a whole number, or is negative, counts as no language.
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

void setLanguage(int language)
{
    if (const auto settings = open())
        settings->setValue(kLanguage, language);
}

QString folder()
{
    const auto settings = open();
    return settings ? settings->value(kFolder).toString() : QString();
}

void setFolder(const QString& folder)
{
    // Writing the file costs a lock and a sync: only for a folder that changed.
    if (const auto settings = open(); settings && settings->value(kFolder).toString() != folder)
        settings->setValue(kFolder, folder);
}

std::optional<QPoint> place(const QString& name)
{
    // A place set in this session wins over the stored one, even when the store could not be
    // written.
    if (const auto it = store().places.constFind(name); it != store().places.constEnd())
        return *it;
    const auto settings = open();
    if (!settings)
        return std::nullopt;
    const QVariant value = settings->value(kPlaces + name);
    // A missing key gives an invalid value that cannot convert, so no place is returned.
    if (!value.canConvert<QPoint>() || value.isNull())
        return std::nullopt;
    return value.toPoint();
}

void setPlace(const QString& name, QPoint at)
{
    store().places.insert(name, at);
    if (const auto settings = open())
        settings->setValue(kPlaces + name, at);
}

// Only this session's memory is cleared; positions already written to the store are still read
// from there.
void forgetPlaces() { store().places.clear(); }

} // namespace kesr::ui::settings
