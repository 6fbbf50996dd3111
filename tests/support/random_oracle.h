// The game's generator worked out on its own, beside the platform's code, so
// that a test can know the rolls ahead: each draw makes the 24-bit state
// x' = (x * 16598013 + 12820163) mod 2^24, and rnd() is x' / 2^24.
#pragma once

#include <cmath>
#include <cstdint>

namespace test::oracle {

// The state of every run before anything reseeds it.
inline constexpr std::uint32_t startState = 327680;
inline constexpr std::uint64_t multiplier = 16598013;
inline constexpr std::uint64_t increment = 12820163;
inline constexpr std::uint32_t stateMask = 0xFFFFFF;

inline std::uint32_t nextState(std::uint32_t x) {
    return static_cast<std::uint32_t>((x * multiplier + increment) & stateMask);
}

// The state after `draws` draws from `from`.
inline std::uint32_t stateAfter(int draws, std::uint32_t from = startState) {
    for (int i = 0; i < draws; ++i) from = nextState(from);
    return from;
}

// The state whose next draw gives `target`: x * a + c = target, mod 2^24.
inline std::uint32_t stateBefore(std::uint32_t target) {
    const auto a = static_cast<std::uint32_t>(multiplier);
    std::uint32_t inverse = a;  // Newton's step doubles the correct low bits each time
    for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
    return ((target - static_cast<std::uint32_t>(increment)) * inverse) & stateMask;
}

// INT(rnd() * k) for the draw that leaves the state at `drawn`.
inline int rollOf(std::uint32_t drawn, int k) {
    return static_cast<int>(std::floor(drawn / 16777216.0 * k));
}

// The roll the draw after state `x` gives: INT(rnd() * k).
inline int nextRoll(std::uint32_t x, int k) {
    return rollOf(nextState(x), k);
}

}  // namespace test::oracle
