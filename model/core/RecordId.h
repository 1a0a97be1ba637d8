#pragma once

#include <string_view>

namespace kesr {

// What a record of the image is, for finding it and opening the page that edits it.
enum class Subject { System, Planet, Colony, Ship, Leader, Civilization };

// One record by its subject and its index in that subject's table.
struct RecordId {
    Subject subject = Subject::System;
    int index = -1;
    bool operator==(const RecordId&) const = default;
};

// "system", "planet", "colony", "ship", "leader", "civilization": the words the headless tool prints.
constexpr std::string_view subjectWord(Subject subject)
{
    switch (subject) {
    case Subject::System:
        return "system";
    case Subject::Planet:
        return "planet";
    case Subject::Colony:
        return "colony";
    case Subject::Ship:
        return "ship";
    case Subject::Leader:
        return "leader";
    case Subject::Civilization:
        return "civilization";
    }
    return "";
}

} // namespace kesr
