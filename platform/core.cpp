// The one platform state of the run and how a run starts from scratch.
#include "platform/core.h"

#include <algorithm>
#include <memory>

#include "platform/palette.h"

namespace platform {

Core& core() {
    static Core instance;
    return instance;
}

void resetCore(Host* host) {
    Core& c = core();
    // Rebuilt in place: the state is far too large for a temporary on the stack,
    // and every field, including any added later, gets its initial value.
    std::destroy_at(&c);
    std::construct_at(&c);
    // The machine starts in the text mode with a blank screen.
    std::fill(c.display.cellChars.begin(), c.display.cellChars.end(), std::uint8_t{0x20});
    std::fill(c.display.cellAttributes.begin(), c.display.cellAttributes.end(), std::uint8_t{7});
    c.display.palette = defaultPalette();
    c.host = host;
}

}  // namespace platform
