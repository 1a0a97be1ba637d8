// kesr-artgen: paints every bitmap of the editor into a folder (resources/art in the source
// tree) and writes a contact sheet of them into a second folder.
//
//   kesr-artgen <art folder> <contact sheet folder>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "map/SheetLayout.h"
#include "Sheets.h"

namespace {

using namespace kesr::art;

bool save(const QImage& image, const QDir& dir, const QString& name)
{
    // Sheets are opaque 24-bit pictures, as the drawing surfaces hold them; the icon keeps alpha.
    const QString path = dir.filePath(name);
    const QImage out = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    if (!out.save(path, "PNG")) {
        std::fprintf(stderr, "kesr-artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Defaults to the offscreen platform only when the variable is unset, so the tool runs without
    // a display but a platform chosen by the caller still wins. It has to be set before the
    // QGuiApplication below is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is created before any QImage is painted, and before the argument
    // check.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kesr-artgen <art folder> <contact sheet folder>\n");
        return 2;
    }
    QDir artDir(QString::fromLocal8Bit(argv[1]));
    QDir contactDir(QString::fromLocal8Bit(argv[2]));
    if (!artDir.mkpath(".") || !contactDir.mkpath(".")) {
        std::fprintf(stderr, "kesr-artgen: cannot create the output folders\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    // Each painter is paired with the SheetInfo whose width, height, id and file name the loop
    // checks and uses. The program icon is painted at kProgramIcon.width for this entry.
    const std::vector<std::pair<SheetInfo, std::function<QImage()>>> painters{
        {kChooserPicture, paintChooserPicture},
        {kGalaxySheet, paintGalaxySheet},
        {kPlanetSheet, paintPlanetSheet},
        {kRaceSheet, paintRaceSheet},
        {kLeaderSheet, paintLeaderSheet},
        {kShipSheet, paintShipSheet},
        {kSpySheet, paintSpySheet},
        {kProgramIcon, [] { return paintProgramIcon(kProgramIcon.width); }},
    };

    bool ok = true;
    std::vector<QImage> contacts;
    // The galaxy and ship sheets are kept from the loop because the map preview after it is
    // painted from both.
    QImage galaxy, ships;
    for (const auto& [info, paint] : painters) {
        const QImage sheet = paint();
        if (info.id == kGalaxySheet.id)
            galaxy = sheet;
        if (info.id == kShipSheet.id)
            ships = sheet;
        // A sheet of the wrong size stops the whole run at once with exit code 1, even if earlier
        // sheets are already written. A failed write only clears `ok`.
        if (sheet.width() != info.width || sheet.height() != info.height) {
            std::fprintf(stderr, "kesr-artgen: %s painted at the wrong size\n", info.file.data());
            return 1;
        }
        // `save(...) && ok` puts the save first, so every file is still attempted after an earlier
        // write failed.
        ok = save(sheet, artDir, QString::fromLatin1(info.file.data(), static_cast<qsizetype>(info.file.size()))) && ok;
        // Contact sheets show each sheet enlarged three times; the program icon is shown at its
        // own size.
        const int scale = info.id == kProgramIcon.id ? 1 : 3;
        contacts.push_back(paintContactSheet(info.id, sheet, scale));
        ok = save(contacts.back(), contactDir, QStringLiteral("contact-%1.png").arg(info.id)) && ok;
    }
    contacts.push_back(paintMapPreview(galaxy, ships));
    ok = save(contacts.back(), contactDir, QStringLiteral("contact-map.png")) && ok;
    // The extra icon sizes go only into the art folder. They get no size check and no contact
    // sheet.
    for (const int size : kProgramIconSizes)
        ok = save(paintProgramIcon(size), artDir, QString::fromStdString(programIconFile(size))) && ok;
    // The time covers painting and writing every file up to here, not painting alone.
    const qint64 paintMs = timer.elapsed();

    // All sheets one below the other.
    int width = 0, height = 0;
    // The combined sheet is as wide as the widest contact sheet and as tall as all of them
    // together. For example, 300x200 and 500x100 give 500x300, and the narrower one leaves the
    // background colour to its right.
    for (const QImage& c : contacts) {
        width = std::max(width, c.width());
        height += c.height();
    }
    QImage all(width, height, QImage::Format_RGB32);
    all.fill(QColor(40, 40, 46));
    {
        // The painter lives in its own scope, so painting on `all` has ended before it is saved.
        QPainter p(&all);
        int y = 0;
        for (const QImage& c : contacts) {
            p.drawImage(0, y, c);
            y += c.height();
        }
    }
    ok = save(all, contactDir, QStringLiteral("contact-sheet.png")) && ok;
    // The count is the entries in `painters`, which are eight. The map preview and the extra icon
    // sizes are not counted.
    std::printf("kesr-artgen: painted %zu sheets in %lld ms; contact sheet %s\n", painters.size(),
        static_cast<long long>(paintMs), qPrintable(contactDir.filePath(QStringLiteral("contact-sheet.png"))));
    return ok ? 0 : 1;
}
