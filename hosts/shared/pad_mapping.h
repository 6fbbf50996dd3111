// Game pads as the PC's keys: every host reads its pads its own way and feeds
// their states here; what comes out are the key strings the keyboard would
// give, so the game learns nothing of pads.
//
//   hosts::PadMapping pads;
//   pads.feed(id, state, now, hosts::GameReads::keys, keys);  // whenever a pad is read
//   pads.repeatDue(now, reads, keys);        // when nextRepeatAt() has come
//   pads.disconnect(id);                     // the pad went away
//
// The arrows come from the D-pad and the left stick alike; a held direction
// repeats as a held key does. While the game reads a typed number the
// directions type it (hosts/shared/pad_number_entry.h). Several pads feed one
// game: each keeps its own holds, the answer being typed is shared.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/shared/pad_number_entry.h"
#include "hosts/shared/pad_stick.h"
#include "platform/keys.h"
#include "platform/questions.h"

namespace hosts {

// The buttons of a pad in the common layout: A at the bottom of the four,
// B on the right, X on the left, Y on top; Back (Select) and Start between.
enum class PadButton : std::uint8_t { a, b, x, y, back, start, up, down, left, right };
inline constexpr int padButtonCount = 10;

struct PadState {
    std::uint16_t buttons = 0;  // one bit per PadButton
    float stickX = 0.0f;        // the left stick, -1 (left) .. 1 (right)
    float stickY = 0.0f;        // -1 (up) .. 1 (down), as screens count rows

    bool pressed(PadButton button) const { return (buttons >> static_cast<int>(button)) & 1; }
    void setPressed(PadButton button, bool down) {
        const auto bit = static_cast<std::uint16_t>(1u << static_cast<int>(button));
        buttons = down ? static_cast<std::uint16_t>(buttons | bit)
                       : static_cast<std::uint16_t>(buttons & ~bit);
    }
};

// What the game waits for, as far as the pads care.
enum class GameReads : std::uint8_t {
    keys,    // anything else: the buttons are the keys of the table below
    number,  // a typed number: the directions type it
};

// What the pads care of the question the game asks at its wait.
inline GameReads gameReadsOf(platform::Question asking) {
    return asking == platform::Question::number ? GameReads::number : GameReads::keys;
}

struct PadKey {
    PadButton button;
    std::string_view keyString;  // given on a press, and by a held direction's repeats
};

// The one table of the pads' keys. While a number is read the directions
// type digits instead, A still sends the answer, and X and Y are silent: a
// letter in the answer would only make the game ask again.
inline constexpr std::array<PadKey, padButtonCount> padKeys{{
    {PadButton::a, platform::key::enter},
    {PadButton::b, platform::key::escape},
    {PadButton::x, "y"},
    {PadButton::y, "n"},
    {PadButton::back, platform::key::escape},
    {PadButton::start, platform::key::f1},
    {PadButton::up, platform::key::up},
    {PadButton::down, platform::key::down},
    {PadButton::left, platform::key::left},
    {PadButton::right, platform::key::right},
}};

// A held direction repeats as the touch keys and a keyboard do.
inline constexpr double padRepeatDelay = 0.5;
inline constexpr double padRepeatEvery = 0.033;

class PadMapping {
public:
    // One pad read at `now` (seconds of the host's monotonic clock): appends
    // the key strings of what changed since its last state, and of its held
    // direction's repeats that are due. A pad not seen before starts with
    // nothing pressed, so a button held as it arrives is a press.
    void feed(int pad, const PadState& state, double now, GameReads reads,
              std::vector<std::string>& keys);
    // The repeats due at `now` on every pad, for a host that sleeps until
    // nextRepeatAt() instead of reading its pads.
    void repeatDue(double now, GameReads reads, std::vector<std::string>& keys);
    // The pad went away: its holds end with it; the other pads and the answer
    // being typed keep theirs.
    void disconnect(int pad);
    // Every hold of every pad ends, as when the window loses the focus and
    // nothing is read until it comes back; the answer being typed stays, for
    // the game still holds its digits.
    void releaseAll(double now);
    // When the next repeat is due; infinity when no direction is held, so a
    // host has no reason to wake for the pads.
    double nextRepeatAt() const;

private:
    struct Pad {
        PadState state;
        PadDirection stick = PadDirection::none;  // the stick through its dead zone
        PadDirection held = PadDirection::none;   // the direction that repeats
        GameReads heldSince = GameReads::keys;    // what the game read when it was pressed
        double nextRepeat = std::numeric_limits<double>::infinity();
    };

    void noteReads(GameReads reads);
    void sendButton(PadButton button, GameReads reads, std::vector<std::string>& keys);
    void sendDirection(PadDirection direction, GameReads reads, std::vector<std::string>& keys);
    void repeatHeld(Pad& pad, double now, GameReads reads, std::vector<std::string>& keys);

    std::map<int, Pad> pads_;
    PadNumberEntry answer_;
    GameReads lastReads_ = GameReads::keys;
};

}  // namespace hosts
