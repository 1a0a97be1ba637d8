/*
 * Implements `map`: it parses the options and two file names, opens the save through the editor's
 * own start-up and open steps, and renders the galaxy into a `QImage`. The image is then written
 * atomically as a PNG. The save is opened before any Qt object exists; the `QGuiApplication`,
 * created offscreen unless a platform is already set, must exist before rendering because drawing
 * the names needs fonts.
 */
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include "Commands.h"
#include "core/Cp1252.h"
#include "hub/EditorState.h"
#include "hub/Hub.h"
#include "ui/MapPainter.h"
#include "ui/MapSurfaces.h"
#include "ui/Surface.h"

namespace kesr::cli {

namespace {

constexpr int kMaxScale = 8;

// Accepts only a whole decimal number: "2x" and "" give no value, "-1" gives -1, and a leading '+'
// is refused by `from_chars`.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int usage()
{
    std::fprintf(
        stderr, "usage: kesr-cli map SAVE OUT.png [--names] [--highlight PLAYER|all] [--scale 1..%d]\n", kMaxScale);
    return kExitUsage;
}

} // namespace

int runMap(const Environment& env, std::span<const std::string_view> args)
{
    std::vector<std::string_view> files;
    ui::MapOverlay overlay;
    int scale = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--names") {
            overlay.names = true;
        } else if (args[i] == "--highlight" && i + 1 < args.size()) {
            const std::string_view value = args[++i];
            // "all" stands for -1, and a typed -1 is accepted as the same choice; otherwise only
            // players 0 to 7 pass.
            const std::optional<int> player = value == "all" ? std::optional<int>(-1) : number(value);
            if (!player || *player < -1 || *player > 7)
                return usage();
            overlay.highlighted = *player;
        } else if (args[i] == "--scale" && i + 1 < args.size()) {
            const std::optional<int> n = number(args[++i]);
            if (!n || *n < 1 || *n > kMaxScale)
                return usage();
            scale = *n;
        } else if (args[i].starts_with("--")) {
            return usage();
        } else {
            files.push_back(args[i]);
        }
    }
    // Exactly a save and an output picture are expected; a third file name is a usage error too.
    if (files.size() != 2)
        return usage();

    EditorState state;
    startUp(state, std::string(env.programFolder) + "kesr-cli");
    if (auto error = openSaveFile(state, std::string(files[0]))) {
        std::fprintf(stderr, "%s\n", cp1252ToUtf8(error->text(state.texts)).c_str());
        return kExitFailure;
    }
    openInHub(state);

    // The name font needs the toolkit; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // `QGuiApplication` keeps references to `argc` and `argv`, so both are locals that live as
    // long as `app`.
    int argc = 1;
    char name[] = "kesr-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ui::Surface sheet;
    sheet.loadBitmap(ui::MapSurfaces::kSpriteSheet, galaxy::map::kSheetWidth, galaxy::map::kSheetHeight);
    const QImage picture = ui::renderMapPicture(state.image, overlay, sheet, scale);

    // `QSaveFile` writes to a temporary file that `commit` puts in place, so a failed write leaves
    // an existing OUT as it was.
    QSaveFile out(QString::fromStdString(std::string(files[1])));
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit()) {
        std::fprintf(stderr, "kesr-cli: cannot write %.*s\n", static_cast<int>(files[1].size()), files[1].data());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace kesr::cli
