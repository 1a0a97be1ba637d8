#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/Bytes.h"

namespace kesr {

// The whole save file held in memory. Every page edits it in place.
class SaveImage {
public:
    static constexpr std::size_t kSize = 208000;
    // The first byte names the file's format; the game writes kSaveFormat there.
    static constexpr std::size_t kFormatOffset = 0;
    static constexpr std::uint8_t kSaveFormat = 224;

    // All zero. The memory comes zeroed from the system, so an image that a save
    // read later replaces costs neither the writes nor the pages.
    SaveImage()
        : m_bytes(allocate(true))
    {
    }
    SaveImage(const SaveImage& other)
        : m_bytes(other.m_bytes ? allocate(false) : nullptr)
    {
        if (m_bytes)
            std::memcpy(m_bytes.get(), other.m_bytes.get(), kSize);
    }
    SaveImage& operator=(const SaveImage& other)
    {
        if (this != &other) {
            if (!other.m_bytes)
                m_bytes.reset();
            else {
                if (!m_bytes)
                    m_bytes = allocate(false);
                std::memcpy(m_bytes.get(), other.m_bytes.get(), kSize);
            }
        }
        return *this;
    }
    // A moved-from image holds no bytes (its spans are empty) until it is assigned again.
    SaveImage(SaveImage&&) noexcept = default;
    SaveImage& operator=(SaveImage&&) noexcept = default;

    ByteSpan bytes() { return {m_bytes.get(), size()}; }
    ConstByteSpan bytes() const { return {m_bytes.get(), size()}; }
    std::uint8_t* data() { return m_bytes.get(); }
    const std::uint8_t* data() const { return m_bytes.get(); }

    bool operator==(const SaveImage& other) const
    {
        if (!m_bytes || !other.m_bytes)
            return !m_bytes && !other.m_bytes;
        return std::memcmp(m_bytes.get(), other.m_bytes.get(), kSize) == 0;
    }

private:
    struct Free {
        void operator()(std::uint8_t* p) const noexcept { std::free(p); }
    };
    using Storage = std::unique_ptr<std::uint8_t[], Free>;

    static Storage allocate(bool zeroed)
    {
        void* p = zeroed ? std::calloc(kSize, 1) : std::malloc(kSize);
        if (!p)
            throw std::bad_alloc();
        return Storage(static_cast<std::uint8_t*>(p));
    }
    std::size_t size() const { return m_bytes ? kSize : 0; }

    Storage m_bytes;
};

} // namespace kesr
