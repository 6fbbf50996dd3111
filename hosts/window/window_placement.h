// Where the first window opens: as large as it is at its best (1280 x 960),
// or, on a smaller desktop, the largest 4:3 size, whole multiples of 4 x 3,
// that fits the desktop's usable area (without its panels) with the frame the
// window manager puts around it, centred there.
#pragma once

#include "hosts/shared/picture_layout.h"

namespace hosts::window {

// The window manager's frame: title bar and borders, in pixels.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

// Room kept for a frame not known yet (the window manager tells it only once
// the window is shown): a title bar and thin borders.
inline constexpr FrameExtents assumedFrame{4, 4, 32, 4};

// The window's inside on the desktop, from the usable area and the frame.
PixelRect openingWindow(const PixelRect& usable, const FrameExtents& frame);

}  // namespace hosts::window
