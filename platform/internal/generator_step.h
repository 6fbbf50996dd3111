// The generator's step in integers, for the platform's own pixel loops: what
// rnd() does to its state, and randomBelow(k) on a copy of that state kept in
// a register for a whole pass. Not part of what the game sees.
#pragma once

#include <cstdint>

namespace platform {

// One step of the generator: what rnd() does to its state, 24 bits.
constexpr std::uint32_t nextRandomState(std::uint32_t x) {
    return (x * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
}

// randomBelow(k) on a local copy of the state, for 0 < k <= 256:
// INT(x / 2^24 x k) is exact in integers there, the number randomBelow returns.
inline int randomBelow(std::uint32_t& generator, int k) {
    generator = nextRandomState(generator);
    return static_cast<int>((generator * static_cast<std::uint64_t>(k)) >> 24);
}

}  // namespace platform
