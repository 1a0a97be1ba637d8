#pragma once

#include "ui/Dialog.h"

class QPainter;
class QRect;

namespace kesr {

// What the hero and splinter-colony pickers share: an owner-drawn list of rows,
// "Auswählen" enabled only while the chosen row may be taken, and the two result
// codes. Accepting a row that may not be taken is a cancel.
class GalaxyPicker : public ui::Dialog {
    Q_OBJECT
public:
    struct Ids {
        int list;
        int pick;
        int cancel;
    };
    struct Codes {
        int accepted;
        int cancelled;
    };

    // The row chosen, -1 for none; only an eligible one is ever accepted.
    int chosen() const { return m_chosen; }

protected:
    GalaxyPicker(ui::Context& context, int templateNumber, QWidget* parent, Ids ids, Codes codes, int rows);

    virtual bool eligible(int row) const = 0;
    virtual void drawRow(QPainter& painter, const QRect& rect, int row, bool selected) const = 0;

    void onClick(int id) override;
    void onSelect(int id) override;

private:
    Ids m_ids;
    Codes m_codes;
    int m_rows;
    int m_chosen = -1;
};

} // namespace kesr
