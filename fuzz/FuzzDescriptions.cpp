// The description file grammar over a fixed key list, as a reading page passes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Descriptions.h"

using namespace kesr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> keys{"TECH_0", "Tech_1", "SKILL_12", "ABILITY", "x", ""};
    const Descriptions d = parseDescriptions(fuzz::textOf(data, size), keys);
    fuzz::check(d.opened, "text in memory counts as opened");
    fuzz::check(d.texts.size() == keys.size(), "one description per key");
    for (const std::string& text : d.texts)
        fuzz::check(text.size() <= kDescriptionCapacity, "a description holds at most 1299 characters");
    return 0;
}
