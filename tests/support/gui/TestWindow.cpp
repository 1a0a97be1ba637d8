/*
 * Builds the language table once, on the first call, and returns that same static table to every
 * caller.
 */
#include "gui/TestWindow.h"

#include "core/LanguageTable.h"

namespace kesr::test {

const LanguageTable& builtinTexts()
{
    static const LanguageTable texts = [] {
        LanguageTable table;
        table.build(1);
        return table;
    }();
    return texts;
}

} // namespace kesr::test
