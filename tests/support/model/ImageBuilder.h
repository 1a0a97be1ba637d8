#pragma once

#include <cstdint>
#include <string_view>

#include "records/ImageRecord.h"
#include "records/Record.h"
#include "core/SaveImage.h"

namespace kesr::test {

// Builds a save image with only the records a test needs. It starts as a
// zeroed image whose colony and ship tables are free (a zeroed colony or ship
// would count as in use), with the format byte set and no players.
class ImageBuilder {
public:
    ImageBuilder();

    // A star system at `index` (-1: the first free one) with all orbits empty.
    int star(std::string_view name = "Sol", int index = -1, std::uint8_t kind = 0);
    // A planet at `index` (-1: the first free one) in orbit `orbit` of `star`, entered in the star's slot.
    int planet(int star, int orbit, std::uint8_t kind = 3, int index = -1);
    // A colony of `owner` on `planet`; `outpost` is byte +6.
    int colony(int owner, int planet, std::uint8_t outpost = 0, int index = -1);
    // A ship of `owner` with `status` at `star` (location status * 500 + star, or -1 for star -1).
    int ship(int owner, std::uint8_t status, int star, std::string_view name = "Falke", int index = -1);
    // Appends a player and returns its number; no capital.
    int player(std::string_view leaderName = "Rian", std::string_view civilizationName = "Volk");
    // The capital (the home planet of the lookup), -1 for none.
    void setHomePlanet(int player, int planet);
    void leader(int index, std::uint8_t profession, std::int16_t location, std::string_view name = "Kern");
    void setSaveName(std::string_view name);
    void setStarDate(std::int32_t value);

    // A typed view of record `index` for what a case sets beyond the helpers above.
    template <RecordType R>
    RecordRef<R> record(int index)
    {
        return kesr::record<R>(m_image, index);
    }
    RecordRef<ImageRecord> fields() { return kesr::record<ImageRecord>(m_image); }

    SaveImage& image() { return m_image; }
    SaveImage take() { return m_image; }

private:
    SaveImage m_image;
};

// Writes `text` into a field of `length` bytes, NUL-padded.
void putName(ByteSpan field, std::string_view text);
// The NUL-terminated text of a field.
std::string nameOf(ConstByteSpan field);

} // namespace kesr::test
