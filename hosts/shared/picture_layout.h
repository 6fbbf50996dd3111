// Where a frame goes in the window: every mode fills the largest 4:3 area the
// window holds, centred, with black bars on the other sides, as a PC monitor
// shows 320 x 200, 640 x 350 and 720 x 400 alike. The frame is first enlarged
// by the largest whole factor per axis that stays within that area (nearest
// neighbour, so pixels stay crisp); only the remaining fraction is smoothed.
#pragma once

namespace hosts {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct PictureLayout {
    PixelRect area;  // the 4:3 display area in window pixels; empty when the window is
    int scaleX = 1;  // whole factors of the crisp enlargement, at least 1
    int scaleY = 1;
    int scaledWidth = 0;   // the enlarged frame: frame width x scaleX
    int scaledHeight = 0;  // frame height x scaleY
    bool operator==(const PictureLayout&) const = default;
};

// The 4:3 area of a window of the given size (pixels of the drawable).
PixelRect displayArea(int windowWidth, int windowHeight);

PictureLayout layOutPicture(int windowWidth, int windowHeight, int frameWidth, int frameHeight);

}  // namespace hosts
