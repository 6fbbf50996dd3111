// The high-contrast look for low vision, and the measure it is made with: the
// contrast of two colours by their relative luminance (1 : 1 to 21 : 1), as a
// typical eye and as eyes without red or without green cones see them. For
// the renderer, which applies the look where indices become pixels, and for
// the hosts, which choose it; the game never knows.
#pragma once

#include <cstdint>

namespace platform {

// The colours the picture is shown in: the machine's own, or the
// high-contrast look for low vision.
enum class Look : std::uint8_t { plain, highContrast };

// Shows the picture from now on in `look`. The game's drawing is the same in
// both; only the colours it is shown in change.
void setLook(Look look);

enum class Vision { typical, protanopia, deuteranopia };
inline constexpr Vision visions[] = {Vision::typical, Vision::protanopia, Vision::deuteranopia};

// The least contrast text and pictures need to be read by low vision.
inline constexpr double leastContrast = 4.5;

// The relative luminance (0 black .. 1 white) of 0x00RRGGBB as `vision` sees
// it. Colour blindness is simulated with the matrices of Machado, Oliveira and
// Fernandes (2009) at full severity, applied to the encoded values and
// clamped, before the luminance is taken.
double relativeLuminance(std::uint32_t rgb, Vision vision);

// (lighter + 0.05) / (darker + 0.05) as `vision` sees the two colours.
double contrastRatio(std::uint32_t a, std::uint32_t b, Vision vision);

// The least contrast of the two colours over the three visions.
double worstContrast(std::uint32_t a, std::uint32_t b);

// `colour` as the high-contrast look shows it on `background`: itself when it
// stands out at leastContrast for every vision, otherwise the colour nearest
// to it on the way to white (on a dark background) or to black (on a light
// one) that does.
std::uint32_t standingOut(std::uint32_t colour, std::uint32_t background);

}  // namespace platform
