/*
 * Reduces a stick position to one of four directions or none, using the previous direction as its
 * only memory. The caller passes back the last result each time; the gap between the press and
 * release thresholds then steadies the answer.
 */
#include "hosts/shared/pad_stick.h"

#include <algorithm>
#include <array>

namespace hosts {

namespace {

// How far the stick leans towards `direction`; negative when it leans away.
float lean(PadDirection direction, float x, float y) {
    switch (direction) {
        case PadDirection::up: return -y;
        case PadDirection::down: return y;
        case PadDirection::left: return -x;
        case PadDirection::right: return x;
        case PadDirection::none: break;
    }
    return 0.0f;
}

bool horizontal(PadDirection direction) {
    return direction == PadDirection::left || direction == PadDirection::right;
}

// The direction of the axis the stick leans furthest along, with its lean.
PadDirection strongest(float x, float y, float& strength) {
    constexpr std::array<PadDirection, 4> directions{PadDirection::up, PadDirection::down,
                                                     PadDirection::left, PadDirection::right};
    PadDirection best = PadDirection::none;
    strength = 0.0f;
    for (PadDirection d : directions) {
        // Strictly greater, so a centred stick gives none and an exact diagonal goes to up or
        // down, which are tried first.
        if (lean(d, x, y) > strength) {
            strength = lean(d, x, y);
            best = d;
        }
    }
    return best;
}

}  // namespace

float stickAxisShare(std::int16_t axis) {
    // -32768 / 32767 falls slightly below -1, hence the clamp.
    return std::max(-1.0f, static_cast<float>(axis) / 32767.0f);
}

PadDirection stickDirection(PadDirection before, float x, float y) {
    float strength = 0.0f;
    const PadDirection best = strongest(x, y, strength);
    // A reversed stick leans negatively towards the old direction, so it skips this branch and
    // must reach the press threshold afresh.
    if (before != PadDirection::none && lean(before, x, y) >= stickReleasedBelow) {
        // Holding up with y = -0.6, x = 0.7 stays up, as 0.7 is under 0.6 + 0.15; x = 0.8 turns it
        // right.
        const bool otherAxisLeads = horizontal(best) != horizontal(before) &&
                                    strength >= stickPressedAt &&
                                    strength > lean(before, x, y) + stickAxisLead;
        return otherAxisLeads ? best : before;
    }
    return strength >= stickPressedAt ? best : PadDirection::none;
}

}  // namespace hosts
