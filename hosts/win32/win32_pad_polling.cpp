/*
 * Decides from the clock, the focus and the last count of connected pads whether the pads are to
 * be read. The pending looks are plain times: a focus or device message sets them, due() compares
 * them with now, and readDone() strikes out those passed. The caller asks due(), reads what it
 * names, then hands that answer and the same `now` to readDone(); until then due() repeats its
 * answer.
 */
#include "hosts/win32/win32_pad_polling.h"

#include <algorithm>
#include <utility>

#include "hosts/shared/pad_stick.h"

namespace hosts::win32 {

PadState padStateOf(std::uint16_t buttons, std::int16_t thumbLeftX, std::int16_t thumbLeftY) {
    static constexpr std::array<std::pair<std::uint16_t, PadButton>, padButtonCount> bits{{
        {xinput::a, PadButton::a},
        {xinput::b, PadButton::b},
        {xinput::x, PadButton::x},
        {xinput::y, PadButton::y},
        {xinput::back, PadButton::back},
        {xinput::start, PadButton::start},
        {xinput::dpadUp, PadButton::up},
        {xinput::dpadDown, PadButton::down},
        {xinput::dpadLeft, PadButton::left},
        {xinput::dpadRight, PadButton::right},
    }};
    PadState state;
    for (const auto& [bit, button] : bits) state.setPressed(button, (buttons & bit) != 0);
    state.stickX = stickAxisShare(thumbLeftX);
    // Negated after the scaling: -32768 has no positive counterpart in 16 bits.
    state.stickY = -stickAxisShare(thumbLeftY);
    return state;
}

void PadPolling::focusChanged(bool focused, double now) {
    if (focused && !focused_) looks_ = {now, never, never};
    focused_ = focused;
}

void PadPolling::devicesChanged(double now) {
    // Without focus nothing is read; the look comes with the focus.
    if (!focused_) return;
    // A change at 10.0 sets looks at 10.0, 10.5 and 12.0; another change meanwhile replaces all
    // three.
    for (std::size_t i = 0; i < looks_.size(); ++i) looks_[i] = now + looksAfterAChange[i];
}

PadPolling::Due PadPolling::due(double now) const {
    if (!focused_) return Due::nothing;
    if (std::any_of(looks_.begin(), looks_.end(), [now](double at) { return at <= now; }))
        return Due::everySlot;
    if (connected_ > 0 && now >= lastRead_ + readEvery) return Due::connectedPads;
    return Due::nothing;
}

void PadPolling::readDone(Due what, double now, int connected) {
    if (what == Due::nothing) return;
    if (what == Due::everySlot)
        for (double& at : looks_)
            if (at <= now) at = never;
    lastRead_ = now;
    connected_ = connected;
}

double PadPolling::nextReadAt() const {
    if (!focused_) return never;
    double next = *std::min_element(looks_.begin(), looks_.end());
    // The same sum as in due(), so a caller waking at exactly this time finds the read due.
    if (connected_ > 0) next = std::min(next, lastRead_ + readEvery);
    return next;
}

}  // namespace hosts::win32
