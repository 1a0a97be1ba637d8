#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "TempDir.h"
#include "ui/QtTexts.h"

namespace kesr::ui {
namespace {

// What Qt says on a standard button, in the catalog installed now.
QString yesButton() { return QCoreApplication::translate("QPlatformTheme", "&Yes"); }

TEST(QtTexts, FollowsTheCodeAndDropsTheCatalogForALanguageQtLacks)
{
    struct Case {
        const char* code;
        bool catalog;
        const char* file; // the catalog in use
        const char* yes;  // Qt's "&Yes" afterwards
    };
    ASSERT_TRUE(QFileInfo::exists(QtTexts::defaultFolder() + QStringLiteral("/qtbase_de.qm")))
        << "no Qt catalogs in " << QtTexts::defaultFolder().toStdString() << ": install qt6-translations-l10n";
    // In this order: every step replaces what the one before installed.
    const Case cases[] = {
        {"de", true, "qtbase_de.qm", "&Ja"},
        {"eo", false, "", "&Yes"}, // no catalog: Qt's English
        {"de_AT", true, "qtbase_de.qm", "&Ja"},
        {"fr", true, "qtbase_fr.qm", "&Oui"},
        {"", false, "", "&Yes"},
        {"xx", false, "", "&Yes"}, // not a language at all
        {"pt_BR", true, "qtbase_pt_BR.qm", "&Sim"},
    };
    QtTexts texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(texts.follow(c.code), c.catalog);
        EXPECT_EQ(QFileInfo(texts.catalog()).fileName(), QString::fromLatin1(c.file));
        EXPECT_EQ(yesButton(), QString::fromUtf8(c.yes));
    }
}

TEST(QtTexts, TheCatalogGoesWithTheObject)
{
    {
        QtTexts texts;
        ASSERT_TRUE(texts.follow("de"));
        EXPECT_EQ(yesButton(), QStringLiteral("&Ja"));
    }
    EXPECT_EQ(yesButton(), QStringLiteral("&Yes"));
}

TEST(QtTexts, AFolderWithoutCatalogsLeavesQtInEnglish)
{
    test::TempDir empty;
    QtTexts texts(QString::fromStdString(empty.path().string()));
    EXPECT_FALSE(texts.follow("de"));
    EXPECT_TRUE(texts.catalog().isEmpty());
    EXPECT_EQ(yesButton(), QStringLiteral("&Yes"));
}

} // namespace
} // namespace kesr::ui
