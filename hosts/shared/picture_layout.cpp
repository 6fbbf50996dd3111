#include "hosts/shared/picture_layout.h"

#include <algorithm>

namespace hosts {

namespace {

// The largest whole factor that keeps `source` within `room`; never below 1,
// so a window smaller than the frame still shows it, shrunk by the smoothing.
int wholeFactor(int source, int room) {
    return source > 0 ? std::max(1, room / source) : 1;
}

}  // namespace

PixelRect displayArea(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    PixelRect area;
    if (static_cast<long long>(windowWidth) * 3 >= static_cast<long long>(windowHeight) * 4) {
        // Wider than 4:3: full height, bars left and right.
        area.height = windowHeight;
        area.width = std::max(1, static_cast<int>((windowHeight * 4LL + 1) / 3));
        area.width = std::min(area.width, windowWidth);
    } else {
        // Taller than 4:3: full width, bars above and below.
        area.width = windowWidth;
        area.height = std::max(1, static_cast<int>((windowWidth * 3LL + 2) / 4));
        area.height = std::min(area.height, windowHeight);
    }
    area.x = (windowWidth - area.width) / 2;
    area.y = (windowHeight - area.height) / 2;
    return area;
}

PictureLayout layOutPicture(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    PictureLayout layout;
    layout.area = displayArea(windowWidth, windowHeight);
    layout.scaleX = wholeFactor(frameWidth, layout.area.width);
    layout.scaleY = wholeFactor(frameHeight, layout.area.height);
    layout.scaledWidth = frameWidth * layout.scaleX;
    layout.scaledHeight = frameHeight * layout.scaleY;
    return layout;
}

}  // namespace hosts
