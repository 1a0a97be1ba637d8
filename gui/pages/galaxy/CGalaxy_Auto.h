#pragma once

#include "galaxy/GalaxyAuto.h"
#include "ui/Dialog.h"

namespace kesr {

// The galaxy automation dialog: rules "from -> to" for the size, type and
// special of every system, turning black holes into stars, and wiping the
// galaxy. The page carries out what the dialog ends with.
class CGalaxy_Auto final : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 151;

    // Control ids of the template.
    enum : int {
        kRun = 1070,
        kCancel = 1071,
        kSizeFrom = 1072,
        kSizeTo = 1073,
        kTypeFrom = 1074,
        kTypeTo = 1075,
        kSpecialFrom = 1076,
        kSpecialTo = 1077,
        kConvert = 1078,
        kWipe = 1079,
    };

    // Result codes.
    static constexpr int kApplied = 32772;
    static constexpr int kCancelled = 32773;
    static constexpr int kWiped = 32774;

    CGalaxy_Auto(ui::Context& context, QWidget* parent);

    // The rules as the combos and the check box stand.
    galaxy::AutoRules rules() const;

protected:
    void onClick(int id) override;
    void onSelect(int id) override;

private:
    void fillPair(int from, int to, int firstText, int values, int allText, int offText, int randomText);
    void enableTo(int from);
    galaxy::AutoRule rule(int from, int values) const;
};

} // namespace kesr
