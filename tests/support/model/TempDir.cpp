/*
 * Gives each test a folder under the system's temporary directory, named after the test and the
 * process. It writes and reads whole files there as raw bytes, including save images cut or
 * zero-padded to a chosen size.
 */
#include "TempDir.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace kesr::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the name falls back to "kesr". Slashes from parameterised test names
    // become underscores, so they cannot add folder levels.
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "kesr";
    std::replace(name.begin(), name.end(), '/', '_');
    m_path = fs::temp_directory_path() / ("kesr-" + name + "-" + std::to_string(::getpid()));
    // Clears anything left by an earlier run with the same test name and process id before the
    // folder is made anew.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may have taken the write permission away.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The error_code overloads keep the destructor from throwing when a path cannot be changed or
    // removed.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

fs::path TempDir::write(const fs::path& relative, std::string_view bytes) const
{
    const fs::path file = m_path / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

fs::path TempDir::writeImage(const fs::path& relative, const SaveImage& image, std::size_t size) const
{
    // Takes at most kSize bytes of the image, and resize pads with zeros. A size of kSize + 10
    // gives the image plus ten zero bytes; a size of 100 gives only its first 100 bytes.
    std::string bytes(reinterpret_cast<const char*>(image.data()), std::min(size, SaveImage::kSize));
    bytes.resize(size, '\0');
    return write(relative, bytes);
}

std::string TempDir::contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

SaveImage TempDir::readImage(const fs::path& file)
{
    const std::string bytes = contents(file);
    SaveImage image;
    // A file longer than kSize is cut. A shorter or missing file fills only its bytes and leaves
    // the rest of the image as constructed.
    std::copy_n(bytes.begin(), std::min(bytes.size(), SaveImage::kSize), image.data());
    return image;
}

} // namespace kesr::test
