#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "hub/EditorState.h"
#include "hub/Hub.h"

namespace kesr::cli {

// The editor's state as the windows would have it, started from the program folder.
struct Session {
    EditorState state;
    bool force = false;
    explicit Session(const Environment& env);

    // Prints a text of the language table (Windows-1252) as UTF-8.
    void print(std::FILE* out, std::string_view cp1252) const;
    int fail(const Message& m) const;
    // Opens a save as "Datei öffnen" and the hub do; an exit code when it fails.
    std::optional<int> open(std::string_view file);
    // Saves as "Speichern" (in place, with a backup) or "Speichern unter" (to `out`).
    // A file someone else wrote since it was read is left alone (exit 1) unless --force.
    int save(const std::optional<std::string>& out);
};

int usage(std::string_view synopsis);

// Splits "-o OUT" off the arguments; false on a dangling -o.
bool takeOutput(std::vector<std::string_view>& args, std::optional<std::string>& out);

} // namespace kesr::cli
