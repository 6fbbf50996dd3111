// Contrast by relative luminance, colour-blind simulation, and the look.
#include "platform/seam/contrast.h"

#include <algorithm>
#include <array>

#include "platform/internal/core.h"

namespace platform {

namespace {

struct Encoded {
    double red, green, blue;  // 0..1, gamma-encoded
};

Encoded encoded(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// ln and exp for the table below, worked out when the program is built: the
// page would otherwise carry the library's pow for a few hundred numbers.
constexpr double naturalLog(double x) {  // x > 0
    int twos = 0;
    while (x < 0.5) {
        x *= 2;
        --twos;
    }
    while (x >= 1.0) {
        x /= 2;
        ++twos;
    }
    // ln x = 2 atanh((x - 1) / (x + 1)), |z| <= 1/3 here.
    const double z = (x - 1) / (x + 1);
    double sum = 0;
    double power = z;
    for (int k = 1; k < 60; k += 2, power *= z * z) sum += power / k;
    return 2 * sum + twos * 0.69314718055994530942;
}

constexpr double exponential(double y) {  // y <= 0
    int halvings = 0;
    while (y < -0.5) {
        y /= 2;
        ++halvings;
    }
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 30; ++k) sum += term *= y / k;
    for (int i = 0; i < halvings; ++i) sum *= sum;
    return sum;
}

// The light of each 8-bit encoded value, 0 .. 1.
constexpr std::array<double, 256> linearLight = [] {
    std::array<double, 256> light{};
    for (int i = 0; i < 256; ++i) {
        const double value = i / 255.0;
        light[static_cast<std::size_t>(i)] =
            value <= 0.04045 ? value / 12.92
                             : exponential(2.4 * naturalLog((value + 0.055) / 1.055));
    }
    return light;
}();

// An encoded value as its light; in between whole 8-bit values (a simulated
// colour), as the nearest one, as a picture of it would show it.
double linear(double value) {
    return linearLight[static_cast<std::size_t>(value * 255 + 0.5)];
}

double clamped(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// Rows of the simulation matrices at severity 1.0.
constexpr double protanopia[3][3] = {{0.152286, 1.052583, -0.204868},
                                     {0.114503, 0.786281, 0.099216},
                                     {-0.003882, -0.048116, 1.051998}};
constexpr double deuteranopia[3][3] = {{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}};

Encoded seenWith(const double (&m)[3][3], Encoded c) {
    auto row = [&](int i) {
        return clamped(m[i][0] * c.red + m[i][1] * c.green + m[i][2] * c.blue);
    };
    return {row(0), row(1), row(2)};
}

std::uint32_t mixed(std::uint32_t from, std::uint32_t to, double t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(a + (b - a) * t + 0.5) << shift;
    }
    return out;
}

}  // namespace

void setLook(Look look) {
    countCall();
    DisplayState& d = core().display;
    if (d.look == look) return;
    d.look = look;
    markTextRowsChanged(d, 0, textRows - 1);
    ++d.version;  // every pixel may change colour
}

double relativeLuminance(std::uint32_t rgb, Vision vision) {
    Encoded c = encoded(rgb);
    if (vision == Vision::protanopia) c = seenWith(protanopia, c);
    if (vision == Vision::deuteranopia) c = seenWith(deuteranopia, c);
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrastRatio(std::uint32_t a, std::uint32_t b, Vision vision) {
    const double la = relativeLuminance(a, vision);
    const double lb = relativeLuminance(b, vision);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double worstContrast(std::uint32_t a, std::uint32_t b) {
    double worst = 21.0;
    for (const Vision vision : visions) worst = std::min(worst, contrastRatio(a, b, vision));
    return worst;
}

std::uint32_t standingOut(std::uint32_t colour, std::uint32_t background) {
    if (worstContrast(colour, background) >= leastContrast) return colour;
    // Away from the background's side: white on a dark one, black on a light one.
    const std::uint32_t white = 0xFFFFFF;
    const std::uint32_t black = 0x000000;
    const std::uint32_t towards =
        worstContrast(white, background) >= worstContrast(black, background) ? white : black;
    // The contrast grows on the way there; the least step that is enough.
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        if (worstContrast(mixed(colour, towards, middle), background) >= leastContrast)
            high = middle;
        else
            low = middle;
    }
    // Rounding to whole components may fall a hair short: go on until enough.
    for (double t = high; t < 1.0; t += 1.0 / 255) {
        const std::uint32_t candidate = mixed(colour, towards, t);
        if (worstContrast(candidate, background) >= leastContrast) return candidate;
    }
    return towards;
}

}  // namespace platform
