/*
 * Builds the info dialog. The program line comes from a formatted text, and the program icon is
 * shown at 48 pixels. The release history goes into a fixed-width text item, read from a file
 * beside the program or taken from the built-in history.
 */
#include "hub/CAbout.h"

#include <QFile>
#include <QFontDatabase>

#include "hub/EditorState.h"
#include "core/LanguageFile.h"
#include "ui/Context.h"
#include "ui/Resources.h"
#include "ui/Texts.h"

namespace kesr {

namespace {
constexpr int kProgramLineText = 2261;
constexpr int kHistoryFileText = 2264;
constexpr int kIconSize = 48;
} // namespace

QString releaseInformation(const EditorState& state)
{
    const std::string& name = state.texts.text(kHistoryFileText);
    // The marker is matched in any letter case. If the file named by the text cannot be opened,
    // the built-in history is used too.
    if (!equalsIgnoreCase(name, "<intern>")) {
        QFile file(QString::fromStdString(inProgramFolder(state.paths, name)));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            // The file's bytes are decoded as Cp1252.
            return ui::fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    }
    return ui::history();
}

CAbout::CAbout(ui::Context& context, const EditorState& state, QWidget* parent)
    : ui::Dialog(context, kTemplate, parent)
{
    item(kHistory)->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setPicture(kIcon, ui::programIcon().pixmap(kIconSize, kIconSize).toImage());
    setText(kProgramLine, context.format(kProgramLineText, {std::string("0"), std::string("40")}));
    setText(kHistory, releaseInformation(state));
}

void CAbout::onClick(int id)
{
    // Only the two OK ids close the dialog. Every other click leaves it open.
    if (id == kOk || id == kCommandOk)
        finish(id);
}

} // namespace kesr
