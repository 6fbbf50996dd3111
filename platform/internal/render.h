// The picture of the current mode in 32-bit pixels, 0x00RRGGBB, at the mode's
// own resolution: 320 x 200, 640 x 350 or 720 x 400.
#pragma once

#include <cstdint>

#include "platform/internal/core.h"
#include "platform/seam/host.h"

namespace platform {

struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};
FrameSize frameSize(int mode);

// `fastest` takes the widest registers this processor has; `plain` the loops
// that every processor runs. Both give the same pixels.
enum class Conversion { fastest, plain };

// Writes the picture into `pixels`, rows `pitch` bytes apart (a texture's or
// a surface's memory as well as a frame of its own).
void convertFrame(const DisplayState& display, std::uint32_t* pixels, int pitch,
                  Conversion conversion = Conversion::fastest, PixelBytes bytes = PixelBytes::xrgb);

// Only the rows `first` up to (not including) `end` of the same picture;
// `pixels` is the picture's first row, and the other rows are left as they
// are. For a host that writes only what changed.
void convertRows(const DisplayState& display, std::uint32_t* pixels, int pitch, int first, int end,
                 Conversion conversion = Conversion::fastest, PixelBytes bytes = PixelBytes::xrgb);

// The picture as the host is handed it.
DisplayView displayView(const DisplayState& display);

// The same into a frame of its own, sized to the mode.
void renderFrame(const DisplayState& display, RgbFrame& out,
                 Conversion conversion = Conversion::fastest);

}  // namespace platform
