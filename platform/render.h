// The picture of the current mode in 32-bit pixels.
#pragma once

#include "platform/core.h"
#include "platform/host.h"

namespace platform {

// At the mode's own resolution.
void renderFrame(const DisplayState& display, RgbFrame& out);

}  // namespace platform
