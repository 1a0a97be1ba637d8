#pragma once

#include "ui/Dialog.h"

namespace kesr {

// Asks which kind of element the star systems page adds: an empty system, a
// black hole or a galactic nebula.
class CGalaxy_Add final : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 150;

    // Control ids of the template.
    enum : int {
        kSystem = 1064,
        kBlackHole = 1065,
        kNebula = 1066,
        kAdd = 1068,
        kCancel = 1067,
    };

    // Result codes.
    static constexpr int kAddSystem = 32768;
    static constexpr int kAddBlackHole = 32769;
    static constexpr int kAddNebula = 32770;
    static constexpr int kCancelled = 32771;

    CGalaxy_Add(ui::Context& context, QWidget* parent);

protected:
    void onClick(int id) override;

private:
    int m_choice = kAddSystem;
};

} // namespace kesr
