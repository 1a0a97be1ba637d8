#pragma once

#include "core/SaveImage.h"
#include "ui/Dialog.h"

class QPainter;
class QRect;

namespace kesr {

// Picks the leader who waits in a system as its hero: all 67 leaders, those
// employed by a civilization in red and not to be picked.
class CGalaxy_Hero final : public ui::Dialog {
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

    // The leader chosen, -1 for none; only an eligible one is ever accepted.
    int chosen() const { return m_chosen; }

protected:
    void onClick(int id) override;
    void onSelect(int id) override;

private:
    void drawLeader(QPainter& painter, const QRect& row, int leader, bool selected) const;

    const SaveImage& m_image;
    int m_chosen = -1;
};

} // namespace kesr
