/*
 * Checks the settings store in three ways. Values written while a file is in use are read back
 * after the in-memory places are dropped and the file is taken up again. Without a file, only
 * places are kept. A malformed or out-of-range file leaves the language unset. Each test works on
 * a file in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "TempDir.h"
#include "ui/Settings.h"

namespace kesr::ui {
namespace {

// The settings live in a file of the test's own; no file is used afterwards.
class SettingsTest : public ::testing::Test {
protected:
    // Detaches the file and forgets places, so no later test writes into a folder that is gone or
    // sees this test's places.
    void TearDown() override
    {
        settings::useFile(QString());
        settings::forgetPlaces();
    }
    QString file() const { return QString::fromStdString((m_dir / "kesr.conf").string()); }

    test::TempDir m_dir;
};

TEST_F(SettingsTest, LanguageFolderAndPlacesSurviveARestart)
{
    settings::useFile(file());
    settings::setLanguage(1);
    settings::setFolder(QStringLiteral("/spiele/kessarine"));
    settings::setPlace(QStringLiteral("CShips_Weapons"), QPoint(900, 40));

    settings::forgetPlaces(); // a new start: only the file remembers
    settings::useFile(file());
    EXPECT_EQ(settings::language(), 1);
    EXPECT_EQ(settings::folder(), QStringLiteral("/spiele/kessarine"));
    EXPECT_EQ(settings::place(QStringLiteral("CShips_Weapons")), QPoint(900, 40));
    // A name that was never set gives no place.
    EXPECT_FALSE(settings::place(QStringLiteral("CShips_Crew")));
}

TEST_F(SettingsTest, WithoutAFileOnlyTheSessionRemembers)
{
    settings::setLanguage(1);
    EXPECT_FALSE(settings::language());
    EXPECT_TRUE(settings::folder().isEmpty());
    settings::setPlace(QStringLiteral("CDiplomacy_Treaties"), QPoint(10, 20));
    EXPECT_EQ(settings::place(QStringLiteral("CDiplomacy_Treaties")), QPoint(10, 20));
}

TEST_F(SettingsTest, ABrokenOrNonsensicalFileIsIgnored)
{
    struct Case {
        const char* name;
        const char* contents;
    };
    const Case cases[] = {
        {"not a settings file", "[General\nlanguage=1\n\x01\x02\x03"},
        {"a language that is no number", "[General]\nlanguage=englisch\n"},
        {"a negative language", "[General]\nlanguage=-3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile out(file());
        // Truncate, so each case's contents replace the previous case's contents instead of adding
        // to them.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.contents);
        out.close();
        settings::useFile(file());
        EXPECT_FALSE(settings::language());
    }
}

} // namespace
} // namespace kesr::ui
