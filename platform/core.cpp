// The one platform state of the run and how a run starts from scratch.
#include "platform/internal/core.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "platform/program_end.h"
#include "platform/seam/palette.h"

namespace platform {

namespace {

// The state lives in static storage and is built in place by startRun: it is
// far too large for a temporary on the stack, and it cannot exist without the
// host it is shown on.
alignas(Core) unsigned char storage[sizeof(Core)];

}  // namespace

Core* detail::currentCore = nullptr;

std::uint64_t newDisplayIdentity() {
    static std::atomic<std::uint64_t> made{0};  // displays are made on the tests' threads too
    return ++made;
}

void detail::coreUsedBeforeReset() {
    internalError("the platform was used before startRun gave it a host");
}

void startRun(Host& host) {
    // Every field, including any added later, gets its initial value.
    Core*& current = detail::currentCore;
    if (current != nullptr) std::destroy_at(current);
    current = std::construct_at(reinterpret_cast<Core*>(storage), host);
    Core& c = *current;
    // The machine starts in the text mode with a blank screen.
    std::fill(c.display.cellChars.begin(), c.display.cellChars.end(), std::uint8_t{0x20});
    std::fill(c.display.cellAttributes.begin(), c.display.cellAttributes.end(), std::uint8_t{7});
    c.display.palette = defaultPalette();
}

}  // namespace platform
