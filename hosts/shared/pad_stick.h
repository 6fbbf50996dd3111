// The left stick as the four arrows: a direction counts only once the stick
// is pushed well past its rest, and stays until it is clearly let go, so a
// stick held near the edge does not chatter between pressed and released.
#pragma once

#include <cstdint>

namespace hosts {

enum class PadDirection : std::uint8_t { none, up, down, left, right };

// Past this share of the full throw a direction becomes pressed...
inline constexpr float stickPressedAt = 0.5f;
// ...and it stays pressed until the stick falls below this share.
inline constexpr float stickReleasedBelow = 0.3f;
// A held direction gives way to the other axis only when that one leads it by
// this much, so a stick held on the diagonal keeps the direction it had.
inline constexpr float stickAxisLead = 0.15f;

// A stick axis of a pad's driver (-32768 .. 32767) as -1 .. 1.
float stickAxisShare(std::int16_t axis);

// The direction the stick gives now, from the one it gave before and its
// position: x from -1 (left) to 1 (right), y from -1 (up) to 1 (down).
PadDirection stickDirection(PadDirection before, float x, float y);

}  // namespace hosts
