#pragma once

#include "core/SaveImage.h"
#include "pages/galaxy/GalaxyPicker.h"

class QPainter;
class QRect;

namespace kesr {

// Picks the planet of a system's splinter colony among its five orbits; only a
// planet without a colony can be picked.
class CGalaxy_SplinterColony final : public GalaxyPicker {
    Q_OBJECT
public:
    static constexpr int kTemplate = 153;

    // Control ids of the template.
    enum : int {
        kGroup = 1092,
        kPick = 1093,
        kCancel = 1094,
        kOrbits = 1095,
    };

    // Result codes.
    static constexpr int kAccepted = 32775;
    static constexpr int kCancelled = 32776;

    CGalaxy_SplinterColony(ui::Context& context, const SaveImage& image, int star, QWidget* parent);

    int star() const { return m_star; }

protected:
    bool eligible(int orbit) const override;
    void drawRow(QPainter& painter, const QRect& row, int orbit, bool selected) const override;

private:
    const SaveImage& m_image;
    int m_star;
};

} // namespace kesr
