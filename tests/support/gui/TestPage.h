/*
 * A minimal page whose three controls map to fixed bytes of the save image, for checking the page
 * cycle of edit, refresh and redisplay. The constructor registers commands and fills the combo,
 * then shows the image. A selection or a field commit goes through edit with a key per control and
 * writes straight into the bytes. refresh counts calls and keeps the change source before
 * redrawing.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Bounded.h"
#include "core/SaveImage.h"
#include "ui/Page.h"
#include "ui/Texts.h"

namespace kesr::test {

// A page on the layer's test template, for the tests of the page pattern: field
// 1000 is a number 0..255 kept in image byte kNumber, field 1001 a name at kName,
// combo 1003 (rows A, B, C) the row kept in byte kChoice. 1 is OK, 1024 Apply,
// 1025 Cancel; the close box asks text 1541.
class TestPage : public ui::Page {
public:
    static constexpr std::size_t kNumber = 5000;
    static constexpr std::size_t kChoice = 5001;
    static constexpr std::size_t kName = 6000;
    static constexpr std::size_t kNameLength = 14;

    explicit TestPage(ui::Workspace& workspace)
        : ui::Page(workspace, 9000)
    {
        setCommands({1, 1024, 1025, 1541, 1542});
        for (const char* row : {"A", "B", "C"})
            addRow(1003, QString::fromLatin1(row));
        showValues();
    }

    int refreshes = 0;
    int lastSource = -2;

    // Reads at most kNameLength bytes from kName and stops at the first zero, so a 14-byte name
    // with no zero inside still comes back whole.
    static std::string nameIn(const SaveImage& image)
    {
        const auto* begin = image.data() + kName;
        return std::string(begin, std::find(begin, begin + kNameLength, std::uint8_t{0}));
    }

protected:
    void refresh(const ui::Changes& changes) override
    {
        ++refreshes;
        lastSource = changes.source;
        showValues();
    }

    void onSelect(int id) override
    {
        // Only a real row of combo 1003 is stored; a cleared selection, row -1, leaves byte
        // kChoice unchanged.
        if (id != 1003 || currentRow(1003) < 0)
            return;
        const int row = currentRow(1003);
        edit(ui::EditKey::action(1003),
            [row](SaveImage& image) { image.data()[kChoice] = static_cast<std::uint8_t>(row); });
    }

    void commitField(int id) override
    {
        const std::string typed = ui::toCp1252(text(id));
        if (id == 1000) {
            const BoundedResult r = edit(ui::EditKey::field(1000, 0), [&](SaveImage& image) {
                BoundedResult result
                    = applyBoundedNumber(typed, image.data()[kNumber], 0, 255, false, FieldWidth::Byte);
                image.data()[kNumber] = static_cast<std::uint8_t>(result.value);
                return result;
            });
            if (r.text)
                setText(1000, ui::fromCp1252(*r.text));
        } else if (id == 1001) {
            edit(ui::EditKey::field(1001, 0), [&](SaveImage& image) {
                // Longer input is cut, so a 20-character name stores its first 14 bytes, followed
                // by a zero at kName + 14.
                const std::string cut = typed.substr(0, kNameLength);
                std::copy(cut.begin(), cut.end(), image.data() + kName);
                image.data()[kName + cut.size()] = 0;
            });
        }
    }

private:
    void showValues()
    {
        setText(1000, QString::number(image().data()[kNumber]));
        setText(1001, ui::fromCp1252(nameIn(image())));
        // A stored byte of 3 or more is not a combo row, so the combo shows no selection.
        setCurrentRow(1003, image().data()[kChoice] < 3 ? image().data()[kChoice] : -1);
    }
};

} // namespace kesr::test
