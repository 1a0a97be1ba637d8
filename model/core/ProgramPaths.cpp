/*
 * Derives where the program lives from its path or its command line. It yields the path itself,
 * its folder with the trailing separator kept, its file name and the language file beside it.
 */
#include "core/ProgramPaths.h"

#include "core/Format.h"

namespace kesr {

ProgramPaths programPathsFor(std::string_view programPath)
{
    ProgramPaths p;
    p.programPath = std::string(programPath.substr(0, kPathCapacity));
    if (p.programPath.empty())
        return p;
    // Either separator counts, and the one found is reused. For example, "C:\Games\kesr.exe" gives
    // folder "C:\Games\", name "kesr.exe" and languageFile "C:\Games\Kesr.lng".
    const auto sep = p.programPath.find_last_of("\\/");
    if (sep == std::string::npos) {
        p.name = p.programPath;
        p.languageFile = "Kesr.lng";
        return p;
    }
    const char separator = p.programPath[sep];
    p.folder = p.programPath.substr(0, sep);
    p.name = p.programPath.substr(sep + 1);
    p.languageFile = p.folder + separator + "Kesr.lng";
    p.folder += separator;
    return p;
}

ProgramPaths parseCommandLine(std::string_view commandLine)
{
    commandLine = commandLine.substr(0, kPathCapacity);
    std::string_view path;
    // An opening quote with no closing one takes the rest of the line as the path.
    if (!commandLine.empty() && commandLine.front() == '"') {
        commandLine.remove_prefix(1);
        path = commandLine.substr(0, commandLine.find('"'));
    } else {
        path = commandLine.substr(0, commandLine.find(' '));
    }
    return programPathsFor(path);
}

std::string inProgramFolder(const ProgramPaths& paths, std::string_view pattern)
{
    return formatText(pattern, {paths.folder});
}

} // namespace kesr
