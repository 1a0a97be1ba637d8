#pragma once

#include <string_view>

#include <QString>

#include "TestPaths.h"

namespace kesr::test {

// A path under the build folder, such as "/screenshots/ships.png".
inline QString buildPath(std::string_view relative)
{
    return QString::fromStdString(binaryDir().string() + std::string(relative));
}

} // namespace kesr::test
