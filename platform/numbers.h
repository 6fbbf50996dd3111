// The numeric conventions of the game: 16-bit stored values, INT as floor,
// and halves rounded to the even neighbour when a fraction is stored.
#pragma once

#include <cstdint>

namespace platform {

// Stores a computed value into a 16-bit game field. Game arithmetic never
// leaves the range in normal play; a value that would, stops at the limit
// instead of wrapping round to the other sign.
std::int16_t saturate16(long long value);

inline void store(std::int16_t& field, long long value) {
    field = saturate16(value);
}

// INT(v): the greatest whole number not greater than v.
long long intFloor(double value);

// A fractional value stored into an integer: nearest, halves to even.
long long roundHalfEven(double value);

}  // namespace platform
