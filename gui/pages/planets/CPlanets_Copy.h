#pragma once

#include <vector>

#include "core/SaveImage.h"
#include "planets/PlanetCopy.h"
#include "ui/Dialog.h"
#include "ui/Surface.h"

class QPainter;
class QRect;

namespace kesr {

// Copies the planets page's current planet onto the planets marked in a
// sorted list of every planet of the galaxy. The page carries out the copy.
class CPlanets_Copy final : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 157;

    // Control ids of the template.
    enum : int {
        kList = 1829,
        kMoveColony = 1830,
        kKeepColonies = 1831,
        kCopy = 1832,
        kCancel = 1833,
        kGroup = 1834,
        kMarkAll = 1835,
        kMarkNone = 1836,
        kInvert = 1837,
        kCountLine = 1839,
    };

    // Result codes.
    static constexpr int kCopied = 32768;
    static constexpr int kCancelled = 32769;

    CPlanets_Copy(ui::Context& context, const SaveImage& image, int source, QWidget* parent);

    // The marked planets in list order, and the options as ticked.
    std::vector<int> targets() const;
    planets::CopyOptions options() const;
    int markedCount() const;

protected:
    void onClick(int id) override;
    void onRowClick(int id, int row, QPoint inRow) override;
    bool onShortcut(int key, Qt::KeyboardModifiers modifiers) override;

private:
    void drawRow(QPainter& painter, const QRect& rect, int row) const;
    void marksChanged();

    const SaveImage& m_image;
    std::vector<planets::CopyRow> m_rows;
    std::vector<bool> m_marks;
    ui::Surface m_sheet;
};

} // namespace kesr
