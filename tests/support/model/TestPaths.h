#pragma once

#include <filesystem>

// The source tree and the build folder of this test run. They are compiled into one
// file of their own, so that the tests themselves do not change with the folder a
// checkout stands in and their objects can be shared between checkouts.
namespace kesr::test {

const std::filesystem::path& sourceDir();
const std::filesystem::path& binaryDir();

} // namespace kesr::test
