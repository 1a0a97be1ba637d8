#pragma once

#include <optional>

#include <QPoint>
#include <QString>

namespace kesr::ui::settings {

// What the editor remembers between starts: the language chosen in the hub, the
// chooser's folder and where the user put the windows beside the pages. They live
// in the platform's settings file; a file that cannot be read is ignored (with a
// warning), and a value that makes no sense any more (a language the language
// file lost, a place off every screen) is not used. Places are kept for the
// session even while no file is in use.

// The platform's settings file; the editor opens it at start. Until then, and in
// tests, nothing is read or written.
void useNativeFile();
// A settings file of its own (tests); an empty path uses none.
void useFile(const QString& path);

std::optional<int> language();
void setLanguage(int language);

QString folder();
void setFolder(const QString& folder);

// Where window `name` stood when the user last moved it.
std::optional<QPoint> place(const QString& name);
void setPlace(const QString& name, QPoint at);
// Forgets the places of this session (tests).
void forgetPlaces();

} // namespace kesr::ui::settings
