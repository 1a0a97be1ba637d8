#pragma once

#include <cstdint>

namespace kesr {

// The program-wide linear congruential generator: every random choice of the
// editor draws from it, so a run is repeatable from its seed.
class Random {
public:
    void seed(std::uint32_t state) { m_state = state; }
    // 0..32767
    int next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }
    // r mod n; 0 for n <= 0
    int below(int n) { return n > 0 ? next() % n : (next(), 0); }
    std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state = 1;
};

// The generator shared by the whole program; its state starts at 1.
Random& programRandom();

} // namespace kesr
