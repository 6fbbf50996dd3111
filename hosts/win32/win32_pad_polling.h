// When the Windows program reads its pads, and what a read means, kept free
// of windows.h so that its tests run anywhere.
//
// XInput has no events: a pad is only known by asking it. So the program
// asks only while its window has focus, and then at most 60 times a second
// while a pad is connected; with none connected it does not ask at all until
// the system says that a device came or went (or the window gains focus), and
// then looks for a little while, as a new pad's driver may take a moment to
// answer. A game idle at the map with no pad costs no wake-up for the pads.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "hosts/shared/pad_mapping.h"

namespace hosts::win32 {

// The four pads XInput serves.
inline constexpr int padSlots = 4;

// XInput's buttons, as its gamepad state carries them.
namespace xinput {
inline constexpr std::uint16_t dpadUp = 0x0001;
inline constexpr std::uint16_t dpadDown = 0x0002;
inline constexpr std::uint16_t dpadLeft = 0x0004;
inline constexpr std::uint16_t dpadRight = 0x0008;
inline constexpr std::uint16_t start = 0x0010;
inline constexpr std::uint16_t back = 0x0020;
inline constexpr std::uint16_t a = 0x1000;
inline constexpr std::uint16_t b = 0x2000;
inline constexpr std::uint16_t x = 0x4000;
inline constexpr std::uint16_t y = 0x8000;
}  // namespace xinput

// One XInput pad state as the shared mapping reads it. XInput counts the
// stick's y upwards; the mapping counts it down, as screens count rows.
PadState padStateOf(std::uint16_t buttons, std::int16_t thumbLeftX, std::int16_t thumbLeftY);

class PadPolling {
public:
    static constexpr double readEvery = 1.0 / 60.0;
    // After a device came or went, how long after it the empty slots are
    // looked at: at once, and twice more for a driver slow to report.
    static constexpr std::array<double, 3> looksAfterAChange{0.0, 0.5, 2.0};

    // The window gained or lost focus at `now`. Gaining it looks at every
    // slot at once: a pad may have come while the window had none.
    void focusChanged(bool focused, double now);
    // The system said a device came or went.
    void devicesChanged(double now);
    // Whether every slot is to be read now (a look for new pads), or only
    // the connected ones (a read), or nothing.
    enum class Due { nothing, connectedPads, everySlot };
    Due due(double now) const;
    // The slots were read at `now` as `due` said; `connected` is how many
    // answered.
    void readDone(Due what, double now, int connected);
    // When due() next says something; infinity when nothing is to be read
    // until a message comes (no focus, or no pad and no look pending).
    double nextReadAt() const;
    bool focused() const { return focused_; }

private:
    static constexpr double never = std::numeric_limits<double>::infinity();
    bool focused_ = false;
    int connected_ = 0;
    double lastRead_ = -never;
    // When the looks after the last change are due; `never` once done.
    std::array<double, looksAfterAChange.size()> looks_{never, never, never};
};

}  // namespace hosts::win32
