#include "hosts/web/web_pads.h"

#include <emscripten.h>

#include <array>

namespace {

enum TakenKind { nothingQueued = -1, padState = 0, padGone = 1 };

// The standard layout's button indices of the buttons the game's keys come
// from; the others (shoulders, triggers, stick clicks, the home button) give
// nothing.
struct StandardButton {
    int index;
    hosts::PadButton button;
};
constexpr std::array<StandardButton, hosts::padButtonCount> standardButtons{{
    {0, hosts::PadButton::a},
    {1, hosts::PadButton::b},
    {2, hosts::PadButton::x},
    {3, hosts::PadButton::y},
    {8, hosts::PadButton::back},
    {9, hosts::PadButton::start},
    {12, hosts::PadButton::up},
    {13, hosts::PadButton::down},
    {14, hosts::PadButton::left},
    {15, hosts::PadButton::right},
}};

}  // namespace

// clang-format off
// The next queued pad state into `into`: the pad's index, its pressed
// buttons' bits, the bits of those pressed since its state before, the left
// stick's x and y and when it was read (ms of the page's clock). The result says what it is: a state, the pad gone (its
// index alone), or -1 when the queue is empty.
EM_JS(int, duskTakePadState, (double* into), {
    const taken = DuskPage.takePadState();
    if (taken === null) return -1;
    HEAPF64.set([taken.pad, taken.buttons, taken.pressed, taken.x, taken.y, taken.at], into >> 3);
    return taken.gone ? 1 : 0;
});
// A pad gave keys: the page hides its keys on the screen until the next touch.
EM_JS(void, duskPadUsed, (), { DuskPage.padUsed(); });
// clang-format on

namespace hosts::web {

hosts::PadState padStateOfStandardButtons(std::uint32_t pressedBits, float stickX, float stickY) {
    hosts::PadState state;
    for (const StandardButton& b : standardButtons)
        state.setPressed(b.button, ((pressedBits >> b.index) & 1u) != 0);
    state.stickX = stickX;
    state.stickY = stickY;
    return state;
}

bool PagePads::takeOne(platform::Question asking, std::vector<std::string>& keys,
                       bool& freshPress) {
    double taken[6];
    const int kind = duskTakePadState(taken);
    if (kind == nothingQueued) return false;
    const int pad = static_cast<int>(taken[0]);
    if (kind == padGone) {
        mapping.disconnect(pad);
        return true;
    }
    const hosts::PadState state =
        padStateOfStandardButtons(static_cast<std::uint32_t>(taken[1]),
                                  static_cast<float>(taken[3]), static_cast<float>(taken[4]));
    if (padStateOfStandardButtons(static_cast<std::uint32_t>(taken[2]), 0.0f, 0.0f).buttons != 0)
        freshPress = true;
    mapping.feed(pad, state, taken[5] / 1000.0, hosts::gameReadsOf(asking), keys);
    return true;
}

void PagePads::take(double now, platform::Question asking,
                    std::vector<platform::HostEvent>& events) {
    std::vector<std::string> keys;
    bool freshPress = false;
    while (takeOne(asking, keys, freshPress)) {
    }
    mapping.repeatDue(now, hosts::gameReadsOf(asking), keys);
    if (keys.empty()) return;
    duskPadUsed();
    for (std::string& key : keys)
        events.push_back({platform::HostEvent::Kind::keyDown, std::move(key)});
}

bool PagePads::takeFreshPress(double now) {
    std::vector<std::string> keys;
    bool freshPress = false;
    while (takeOne(platform::Question::anyKey, keys, freshPress)) {
    }
    mapping.repeatDue(now, hosts::GameReads::keys, keys);
    return freshPress;
}

}  // namespace hosts::web
