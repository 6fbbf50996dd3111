#include "hosts/window/window_placement.h"

#include <algorithm>

namespace hosts::window {

namespace {

constexpr int largestWidth = 1280;  // with 960, the size the picture is at its best in
constexpr int smallestStep = 80;    // 320 x 240: below it a window fits no desktop anyway

}  // namespace

PixelRect openingWindow(const PixelRect& usable, const FrameExtents& frame) {
    const int roomWidth = usable.width - frame.left - frame.right;
    const int roomHeight = usable.height - frame.top - frame.bottom;
    // Whole multiples of 4 x 3, so that the picture's 4:3 area is the whole window.
    const int step =
        std::max(smallestStep, std::min({largestWidth / 4, roomWidth / 4, roomHeight / 3}));
    PixelRect window;
    window.width = step * 4;
    window.height = step * 3;
    window.x = usable.x + frame.left + (roomWidth - window.width) / 2;
    window.y = usable.y + frame.top + (roomHeight - window.height) / 2;
    // On a desktop smaller still, the title bar stays on it.
    window.x = std::max(window.x, usable.x + frame.left);
    window.y = std::max(window.y, usable.y + frame.top);
    return window;
}

}  // namespace hosts::window
