/*
 * Turns plain command strings into script lines named by position from one, and runs them all on
 * the image through the shared registry.
 */
#include "ScriptLines.h"

#include "hub/Commands.h"
#include "script/Registry.h"

namespace kesr::test {

script::RunResult runCommands(SaveImage& image, const std::vector<std::string>& commands)
{
    std::vector<script::Line> lines;
    for (std::size_t i = 0; i < commands.size(); ++i)
        lines.push_back({commands[i], "line " + std::to_string(i + 1)});
    return script::runScript(script::registry(), image, lines);
}

} // namespace kesr::test
