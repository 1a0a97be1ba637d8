// Edit scripts as `kesr-cli edit -f` reads them: the input is the script, run on a
// small galaxy. A failing script leaves the image as it was, and its message is one
// short line a terminal shows whole (no NUL or line end, however long the line).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/SaveImage.h"
#include "hub/Commands.h"
#include "script/Registry.h"
#include "script/Runner.h"

using namespace kesr;
using namespace kesr::script;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Registry& registry = script::registry();
    static const SaveImage start = [] {
        SaveImage image;
        // A blank galaxy: what the commands find is whatever the zero bytes say.
        return image;
    }();
    static SaveImage image;
    std::memcpy(image.data(), start.data(), SaveImage::kSize);

    const std::vector<Line> lines = splitScript(fuzz::textOf(data, size), "fuzz");
    const RunResult result = runScript(registry, image, lines);
    if (!result.ok()) {
        fuzz::check(std::memcmp(image.data(), start.data(), SaveImage::kSize) == 0, "a failed script changes nothing");
        const std::string shown = result.failure->text();
        fuzz::check(shown.size() < 2048, "a failure is shown in a short line");
        fuzz::check(shown.find_first_of(std::string("\0\n\r", 3)) == std::string::npos, "a failure is one line");
    }
    return 0;
}
