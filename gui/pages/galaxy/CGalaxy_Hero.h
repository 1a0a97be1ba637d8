#pragma once

#include "core/SaveImage.h"
#include "pages/galaxy/GalaxyPicker.h"

class QPainter;
class QRect;

namespace kesr {

// Picks the leader who waits in a system as its hero: all 67 leaders, those
// employed by a civilization in red and not to be picked.
class CGalaxy_Hero final : public GalaxyPicker {
    Q_OBJECT
public:
    static constexpr int kTemplate = 152;

    // Control ids of the template.
    enum : int {
        kGroup = 1096,
        kPick = 1097,
        kCancel = 1098,
        kLeaders = 1099,
    };

    // Result codes.
    static constexpr int kAccepted = 32777;
    static constexpr int kCancelled = 32778;

    CGalaxy_Hero(ui::Context& context, const SaveImage& image, QWidget* parent);

protected:
    bool eligible(int leader) const override;
    void drawRow(QPainter& painter, const QRect& row, int leader, bool selected) const override;

private:
    const SaveImage& m_image;
};

} // namespace kesr
