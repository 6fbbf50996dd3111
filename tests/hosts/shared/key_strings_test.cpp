// The key-string pieces every host's keyboard is built from: a typed
// character as a key string, the Ctrl+letter rule, and the key-down held
// until its text arrives.
#include "hosts/shared/key_strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace hosts {
namespace {

using platform::HostEvent;

// Each character gives one byte of code page 437, or an empty string when the page has no place
// for it. An empty result therefore means that there is nothing to type, and callers must not take
// it for a character.
TEST(KeyStrings, TypedCharactersAsCodePage437) {
    struct Case {
        char32_t codePoint;
        std::string keyString;
    };
    const Case cases[] = {
        {U'a', "a"},
        {U'Z', "Z"},
        {U' ', " "},
        {U'é', "\x82"},
        {U'Ω', "\xEA"},
        {U'⌂', "\x7F"},
        {U'☺', "\x01"},
        {U'\u00A0', "\xFF"},
        // Outside code page 437: nothing.
        {U'€', ""},
        {U'\u3042', ""},
        // NUL would start an extended key.
        {0, ""},
    };
    // The code point is cast to a number so that a failure names it in hexadecimal, even where the
    // character cannot be printed.
    for (const Case& c : cases)
        EXPECT_EQ(keyStringOfCharacter(c.codePoint), c.keyString)
            << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
    // Here the argument is already a code page 437 byte, not a code point: 0xEA is the byte that Ω
    // gave above, and it must pass through unconverted.
    EXPECT_EQ(oneCharacter(0xEA), std::string(1, '\xEA'));
    EXPECT_EQ(oneCharacter(1).size(), 1u);
}

// The code is the letter's place in the alphabet, the same for both cases: m is the 13th letter,
// so 0x0D, and z the 26th, so 0x1A. The signs @, [, ` and { stand directly beside the two letter
// ranges in ASCII, so a bound that is off by one fails here.
TEST(KeyStrings, CtrlWithALetterGivesItsControlCode) {
    struct Case {
        char32_t key;
        std::optional<std::string> keyString;
    };
    const Case cases[] = {
        {U'a', "\x01"},
        {U'A', "\x01"},
        {U'm', "\x0D"},
        {U'z', "\x1A"},
        {U'Z', "\x1A"},
        // The neighbours of the letters, digits and letters beyond ASCII have none.
        {U'@', std::nullopt},
        {U'[', std::nullopt},
        {U'`', std::nullopt},
        {U'{', std::nullopt},
        {U'1', std::nullopt},
        {U'é', std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ctrlLetterKeyString(c.key), c.keyString) << static_cast<unsigned>(c.key);
}

enum class Step { press, hold, typed, flush };

struct HeldCase {
    const char* what;
    // The string is the key's own character for hold, the text that arrived for typed and the
    // whole key string for press; flush ignores it.
    std::vector<std::pair<Step, std::string>> steps;
    std::vector<std::string> keyDowns;  // what the game sees, in order
    // Tells a key-down still waiting from one that was lost: in both, the game has seen nothing
    // yet.
    bool holdingAfter = false;
};

// A held key-down leaves in one of two ways: typed text replaces its string, or another key-down
// or a flush sends it with its own. Holding "a", then "b", then typing "B" gives nothing at first,
// then "a", then "B", so the order of the presses is kept.
TEST(KeyStrings, AKeyDownIsHeldUntilItsTextArrives) {
    const std::string up(platform::key::up);
    const HeldCase cases[] = {
        {"the text goes in place of the key's own character",
         {{Step::hold, "a"}, {Step::typed, "A"}},
         {"A"}},
        {"no text: the key's own character when the batch ends",
         {{Step::hold, "a"}, {Step::flush, ""}},
         {"a"}},
        {"still held until something shows no text comes", {{Step::hold, "a"}}, {}, true},
        {"another key-down sends the held one first",
         {{Step::hold, "a"}, {Step::press, up}},
         {"a", up}},
        {"a second held key-down sends the first without text",
         {{Step::hold, "a"}, {Step::hold, "b"}, {Step::typed, "B"}},
         {"a", "B"}},
        {"only the first character of the text goes with the key-down",
         {{Step::hold, "a"}, {Step::typed, "x"}, {Step::typed, "y"}},
         {"x", "y"}},
        {"text without a key-down (a composed character) is a key-down of its own",
         {{Step::typed, "\x82"}},
         {"\x82"}},
        {"a key without a string (Shift alone) still ends a wait",
         {{Step::hold, ""}, {Step::flush, ""}},
         {""}},
        {"a batch that ends with nothing held adds nothing",
         {{Step::press, up}, {Step::flush, ""}, {Step::flush, ""}},
         {up}},
    };
    for (const HeldCase& c : cases) {
        // Made anew for each case, since one case ends with a key still held, which would
        // otherwise come out in the next.
        HeldKeyDown held;
        std::vector<HostEvent> out;
        for (const auto& [step, keyString] : c.steps) {
            switch (step) {
                case Step::press: held.press(keyString, out); break;
                case Step::hold: held.hold(keyString, out); break;
                case Step::typed: held.typed(keyString, out); break;
                case Step::flush: held.flush(out); break;
            }
        }
        std::vector<std::string> keyDowns;
        for (const HostEvent& e : out) {
            // Text that arrives must also come out as a key-down, with or without a held key to
            // join.
            EXPECT_EQ(e.kind, HostEvent::Kind::keyDown) << c.what;
            keyDowns.push_back(e.keyString);
        }
        EXPECT_EQ(keyDowns, c.keyDowns) << c.what;
        EXPECT_EQ(held.holding(), c.holdingAfter) << c.what;
    }
}

}  // namespace
}  // namespace hosts
