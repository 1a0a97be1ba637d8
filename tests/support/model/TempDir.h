#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/SaveImage.h"

namespace kesr::test {

// A folder of its own for one test, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }

    // Writes a file below the folder (creating its folders) and returns its path.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;
    // A save file: the image's bytes, cut or padded with zeros to `size`.
    std::filesystem::path writeImage(
        const std::filesystem::path& relative, const SaveImage& image, std::size_t size = SaveImage::kSize) const;

    static std::string contents(const std::filesystem::path& file);
    // The file's bytes as an image (zero-padded if it is short).
    static SaveImage readImage(const std::filesystem::path& file);

private:
    std::filesystem::path m_path;
};

} // namespace kesr::test
