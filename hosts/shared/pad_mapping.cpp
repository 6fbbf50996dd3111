#include "hosts/shared/pad_mapping.h"

#include <algorithm>

namespace hosts {

namespace {

constexpr double never = std::numeric_limits<double>::infinity();

constexpr std::array<PadDirection, 4> directions{PadDirection::up, PadDirection::down,
                                                 PadDirection::left, PadDirection::right};

PadButton dpadButton(PadDirection direction) {
    switch (direction) {
        case PadDirection::down: return PadButton::down;
        case PadDirection::left: return PadButton::left;
        case PadDirection::right: return PadButton::right;
        default: return PadButton::up;
    }
}

// The D-pad and the stick both give a direction; either one holds it, so
// the two together are one press, and letting one go while the other still
// holds it ends nothing.
bool directionHeld(const PadState& state, PadDirection stick, PadDirection direction) {
    return state.pressed(dpadButton(direction)) || stick == direction;
}

std::string_view keyOf(PadButton button) {
    for (const PadKey& row : padKeys)
        if (row.button == button) return row.keyString;
    return {};
}

}  // namespace

void PadMapping::noteReads(GameReads reads) {
    // A new question starts with an empty answer.
    if (reads == GameReads::number && lastReads_ != GameReads::number) answer_.clear();
    lastReads_ = reads;
}

void PadMapping::sendButton(PadButton button, GameReads reads, std::vector<std::string>& keys) {
    if (reads == GameReads::number) {
        if (button == PadButton::x || button == PadButton::y) return;
        if (button == PadButton::a) answer_.clear();
    }
    keys.emplace_back(keyOf(button));
}

void PadMapping::sendDirection(PadDirection direction, GameReads reads,
                               std::vector<std::string>& keys) {
    if (reads == GameReads::number)
        answer_.step(direction, keys);
    else
        keys.emplace_back(keyOf(dpadButton(direction)));
}

void PadMapping::repeatHeld(Pad& pad, double now, GameReads reads, std::vector<std::string>& keys) {
    if (pad.held == PadDirection::none || now < pad.nextRepeat) return;
    if (reads != pad.heldSince) {
        // The game moved on to another kind of question while the direction was
        // held (an arrow opened a menu that reads a number): the hold must not
        // spill into it. It repeats again once pressed anew.
        pad.nextRepeat = never;
        return;
    }
    sendDirection(pad.held, reads, keys);
    pad.nextRepeat += padRepeatEvery;
    // A host that was kept from asking gives one repeat, not a burst of the missed ones.
    if (pad.nextRepeat <= now) pad.nextRepeat = now + padRepeatEvery;
}

void PadMapping::feed(int id, const PadState& state, double now, GameReads reads,
                      std::vector<std::string>& keys) {
    noteReads(reads);
    Pad& pad = pads_[id];
    const PadState before = pad.state;
    const PadDirection stickBefore = pad.stick;
    pad.state = state;
    pad.stick = stickDirection(stickBefore, state.stickX, state.stickY);

    for (const PadKey& row : padKeys) {
        const bool isDirection = row.button >= PadButton::up;
        if (!isDirection && state.pressed(row.button) && !before.pressed(row.button))
            sendButton(row.button, reads, keys);
    }
    for (PadDirection d : directions) {
        if (directionHeld(state, pad.stick, d) && !directionHeld(before, stickBefore, d)) {
            sendDirection(d, reads, keys);
            pad.held = d;
            pad.heldSince = reads;
            pad.nextRepeat = now + padRepeatDelay;
        }
    }
    if (pad.held != PadDirection::none && !directionHeld(state, pad.stick, pad.held)) {
        pad.held = PadDirection::none;
        pad.nextRepeat = never;
    }
    repeatHeld(pad, now, reads, keys);
}

void PadMapping::repeatDue(double now, GameReads reads, std::vector<std::string>& keys) {
    noteReads(reads);
    for (auto& [id, pad] : pads_) repeatHeld(pad, now, reads, keys);
}

void PadMapping::disconnect(int id) {
    pads_.erase(id);
}

void PadMapping::releaseAll(double now) {
    std::vector<std::string> none;  // letting go gives no key
    for (auto& entry : pads_) feed(entry.first, PadState{}, now, lastReads_, none);
}

double PadMapping::nextRepeatAt() const {
    double next = never;
    for (const auto& [id, pad] : pads_) next = std::min(next, pad.nextRepeat);
    return next;
}

}  // namespace hosts
