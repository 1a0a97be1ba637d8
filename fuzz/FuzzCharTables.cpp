// The character-table file, and conversion through whatever tables it defines.
#include <array>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/CharTables.h"

using namespace kesr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made once and reused for every input; `builtin` serves as the reference for the tables
    // before any file is loaded.
    static fuzz::ScratchFile scratch("Kesr_CharTableGer.lng");
    static const CharTables builtin;

    CharTables tables;
    fuzz::check(tables.load(scratch.write(fuzz::textOf(data, size))), "a readable file loads");
    // Whatever the file says, the control codes must convert exactly as they do in the built-in
    // tables, in both directions.
    for (int c = 0; c < 32; ++c) {
        fuzz::check(tables.toDisplay(static_cast<std::uint8_t>(c)) == builtin.toDisplay(static_cast<std::uint8_t>(c)),
            "codes 0..31 keep their game-to-display values");
        fuzz::check(tables.toGame(static_cast<std::uint8_t>(c)) == builtin.toGame(static_cast<std::uint8_t>(c)),
            "codes 0..31 keep their display-to-game values");
    }

    // A 14-byte name field made of the input's first bytes, both ways.
    std::array<std::uint8_t, 14> field{};
    // Inputs shorter than 14 bytes leave the rest of the field zero.
    for (std::size_t i = 0; i < field.size() && i < size; ++i)
        field[i] = data[i];
    tables.convert(field, ConvertDirection::ToDisplay);
    tables.convert(field, ConvertDirection::ToGame);
    // After converting to display and back, once a NUL appears every later byte must also be NUL.
    bool ended = false;
    for (std::uint8_t b : field) {
        fuzz::check(!ended || b == 0, "to the game's set everything after the first NUL is zero");
        ended = ended || b == 0;
    }
    return 0;
}
