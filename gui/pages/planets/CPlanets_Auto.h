#pragma once

#include "core/SaveImage.h"
#include "planets/PlanetAuto.h"
#include "ui/Dialog.h"

namespace kesr {

// The automatic planet changes: planet counts per system, orbit rules and
// property rules, each with its targets, and deleting every planet. The page
// carries out what the dialog ends with.
class CPlanets_Auto final : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 156;

    // Control ids of the template.
    enum : int {
        kOrbitFrom = 1147,
        kOrbitTo = 1148,
        kRemoveForOrbit = 1149,
        kClimateFrom = 1150,
        kCountTarget = 1151,
        kAdjustFood = 1152,
        kKeep = 1153,
        kRemoveForCount = 1154,
        kPropertyTarget = 1155,
        kOrbitTarget = 1156,
        kMinimum = 1157,
        kMaximum = 1158,
        kReroll = 1161,
        kClimateTo = 1162,
        kSizeFrom = 1163,
        kSizeTo = 1164,
        kGravityFrom = 1165,
        kGravityTo = 1166,
        kSoil = 1167,
        kMineralFrom = 1169,
        kMineralTo = 1170,
        kSpecialFrom = 1171,
        kSpecialTo = 1172,
        kWipe = 1176,
        kRun = 1177,
        kCancel = 1178,
    };

    // Result codes.
    static constexpr int kApplied = 32768;
    static constexpr int kCancelled = 32769;
    static constexpr int kWiped = 32770;

    CPlanets_Auto(ui::Context& context, const SaveImage& image, QWidget* parent);

    // The rules as the controls stand.
    planets::AutoSettings settings() const;

protected:
    void onClick(int id) override;
    void onSelect(int id) override;

private:
    void fillCombos(const SaveImage& image);
    void updateEnabling();

    bool m_adjustFood = true; // the user's tick, shown while the box takes part
};

} // namespace kesr
