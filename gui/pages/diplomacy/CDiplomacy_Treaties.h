#pragma once

#include "ui/Page.h"

namespace kesr {

// The treaties between the civilization selected on the diplomacy page and one
// other: treaty status, tribute, research and trade treaties with their amounts.
// A modeless window beside the page, hidden by OK and the close box and shown
// again for the next pair; it follows the page's civilization.
class CDiplomacy_Treaties final : public ui::Companion {
    Q_OBJECT
public:
    static constexpr int kTemplate = 267;

    // Control ids of the template.
    enum : int {
        kOk = 1,
        kStatusLabel = 1843,
        kStatus = 1844,
        kTributeFiveLabel = 1846,
        kTributeFive = 1847,
        kTributeTen = 1848,
        kTributeTenLabel = 1849,
        kResearch = 1850,
        kResearchLabel = 1851,
        kResearchUnit = 1852,
        kResearchAmount = 1853,
        kTrade = 1854,
        kTradeLabel = 1855,
        kTradeUnit = 1856,
        kTradeAmount = 1857,
        kFrame = 1858,
        kResearchMirror = 1859,
        kTradeMirror = 1860,
    };

    explicit CDiplomacy_Treaties(ui::Page& page);

    // Shows the treaties of the page's civilization with `other`.
    void open(int other);

    // The pair shown: the page's civilization and the other one.
    int player() const { return record(); }
    int other() const { return m_other; }

protected:
    void follow(int record) override;
    void refresh(const ui::Changes& changes) override;
    void onClick(int id) override;
    void onSelect(int id) override;
    void commitField(int id) override;

private:
    bool hasPair() const;
    // Shows the pair; the amount fields only when `amounts` (a new pair, undo or redo).
    void load(bool amounts);
    EditKey key(int control, bool field) const;

    int m_other = -1;
    bool m_placed = false;
};

} // namespace kesr
