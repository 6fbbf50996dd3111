// The game's one random generator: a 24-bit linear congruential sequence,
// reseeded from the clock at fixed points of the game.
#include "platform/random.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/internal/core.h"
#include "platform/internal/generator_step.h"

namespace platform {

namespace {

constexpr std::uint32_t modulusMask = 0xFFFFFF;  // 2^24 - 1

}  // namespace

void randomize(double seed) {
    countCall();
    // memcpy rather than std::bit_cast: the web build's standard library lacks it.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    const auto upper = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
    const auto top = static_cast<std::uint32_t>((bits >> 48) & 0xFFFF);
    // The low byte carries over from the draws before: two seeds from the
    // same clock reading still give different sequences.
    std::uint32_t& x = core().random.x;
    x = ((x & 0xFF) | ((upper ^ top) << 8)) & modulusMask;
}

float rnd() {
    countCall();
    std::uint32_t& x = core().random.x;
    x = nextRandomState(x);  // the step is shared with the flames (generator_step.h)
    return static_cast<float>(x) / 16777216.0f;
}

int randomBelow(int k) {
    countCall();
    // In double precision the product of a 24-bit fraction and k is exact, so
    // the result never reaches k, however close rnd() comes to 1.
    return static_cast<int>(std::floor(static_cast<double>(rnd()) * k));
}

}  // namespace platform
