// The game's one random generator.
#pragma once

#include <cstdint>

namespace platform {

void randomize(double seed);
float rnd();             // [0, 1), multiples of 2^-24
int randomBelow(int k);  // INT(rnd() x k), in double precision: 0 .. k - 1

// One step of the generator: what rnd() does to its state, 24 bits.
constexpr std::uint32_t nextRandomState(std::uint32_t x) {
    return (x * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
}
// randomBelow(k) on a pass's generator (video.h), for 0 < k <= 256:
// INT(x / 2^24 x k) is exact in integers there, the number randomBelow returns.
inline int randomBelow(std::uint32_t& generator, int k) {
    generator = nextRandomState(generator);
    return static_cast<int>((generator * static_cast<std::uint64_t>(k)) >> 24);
}

}  // namespace platform
