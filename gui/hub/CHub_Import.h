#pragma once

#include <optional>

#include "hub/Exchange.h"
#include "ui/Dialog.h"

namespace kesr {

// Which parts of an exchange file to import; all four are chosen when it opens.
class CHub_Import final : public ui::Dialog {
    Q_OBJECT
public:
    enum : int {
        kLeaders = 1528,
        kCivilizations = 1529,
        kAbilities = 1530,
        kResearch = 1537,
        kOk = 1525,
        kCancel = 1526,
    };
    static constexpr int kTemplate = 257;

    CHub_Import(ui::Context& context, QWidget* parent);

    // Runs the dialog; the choice on OK, none on Abbrechen or the close box.
    std::optional<ImportChoice> choose();
    const ImportChoice& choice() const { return m_choice; }

protected:
    void onClick(int id) override;

private:
    ImportChoice m_choice;
};

} // namespace kesr
