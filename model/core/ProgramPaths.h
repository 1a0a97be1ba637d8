#pragma once

#include <string>
#include <string_view>

namespace kesr {

// Where the program lives, taken from its command line.
struct ProgramPaths {
    std::string programPath;  // the program's own path
    std::string folder;       // its folder, ending in a separator (empty when the path names no folder)
    std::string name;         // the file-name part
    std::string languageFile; // folder + "Kesr.lng"
};

inline constexpr std::size_t kPathCapacity = 259;

// Splits a command line: a quoted program path runs to the next quote, an
// unquoted one to the first space. Both '\' and '/' separate folders.
ProgramPaths parseCommandLine(std::string_view commandLine);

// The same for a program path that is already known (argv[0], the executable's path).
ProgramPaths programPathsFor(std::string_view programPath);

// "%s" in a text from the language table replaced by the program folder (text 0, 1526 ...).
std::string inProgramFolder(const ProgramPaths& paths, std::string_view pattern);

} // namespace kesr
