#pragma once

#include <memory>
#include <string_view>

#include <QString>

class QTranslator;

namespace kesr::ui {

// Qt's own texts (the standard buttons of message boxes, the file dialog, the edit
// menu of a field) in the editor's language: Qt's translation catalog
// qtbase_<code>.qm for the language code, installed on the application while this
// object holds it. Dates and sizes in the file dialog stay in the system's formats,
// as a native dialog shows them.
class QtTexts {
public:
    // Qt's translations folder of the installation.
    static QString defaultFolder();

    explicit QtTexts(QString folder = defaultFolder());
    ~QtTexts();
    QtTexts(const QtTexts&) = delete;
    QtTexts& operator=(const QtTexts&) = delete;

    // Qt's texts in the language of `code` ("de", "pt_BR"); with no code, or one Qt
    // has no catalog for, the catalog is dropped and Qt speaks English. True when a
    // catalog is in use.
    bool follow(std::string_view code);
    // The file of the catalog in use; empty when there is none.
    QString catalog() const;

private:
    void drop();

    QString m_folder;
    std::unique_ptr<QTranslator> m_translator; // installed while it holds a catalog
};

} // namespace kesr::ui
