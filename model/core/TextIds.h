#pragma once

namespace kesr {

// The text of a value read from the image, where values 0..count-1 name the
// texts firstText.. in order: a value outside that range (a corrupt byte) gives
// `fallback` instead of some unrelated text further down the table.
constexpr int textFor(int firstText, int count, int value, int fallback)
{
    return value >= 0 && value < count ? firstText + value : fallback;
}

} // namespace kesr
