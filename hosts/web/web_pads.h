// The page's game pads as key events. The page's script reads the pads of the
// standard layout in animation frames while one is connected, and queues each
// pad's buttons and stick when they change, as it queues the keys; the host
// takes them at its waits, so the page never calls into the game while it is
// suspended. What the buttons mean is hosts::PadMapping's one table.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/shared/pad_mapping.h"
#include "platform/questions.h"
#include "platform/seam/host.h"

namespace hosts::web {

// The buttons of the standard layout a pad gives, one bit per button index
// of the browser's Gamepad.buttons, as the host's pad state.
hosts::PadState padStateOfStandardButtons(std::uint32_t pressedBits, float stickX, float stickY);

class PagePads {
public:
    // The pad states the page queued, and the held directions' repeats due
    // at `now`, as key-downs for a game that reads `asking`.
    void take(double now, platform::Question asking, std::vector<platform::HostEvent>& events);
    // The wait must end by then for a held direction's next repeat
    // (infinity while none is held).
    double nextRepeatAt() const { return mapping.nextRepeatAt(); }
    // At the end line: takes the queued states; true when one of them pressed
    // a button afresh (a held direction's repeats start no new game).
    bool takeFreshPress(double now);

private:
    // Feeds the next queued state into the mapping; false when there was none.
    bool takeOne(platform::Question asking, std::vector<std::string>& keys, bool& freshPress);

    hosts::PadMapping mapping;
};

}  // namespace hosts::web
