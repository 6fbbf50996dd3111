// The window's keyboard events as the game's key strings: the keys the game
// tests, printable keys paired with their text input, the keypad, modifiers
// that only end a wait, and Alt+Enter that the window keeps for itself.
#include "hosts/window/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace hosts::window {
namespace {

using platform::HostEvent;

// The modifiers go into the event itself, because the translator is tested on what each event
// carries and not on the keyboard's live state. With the default no lock is on either, so a keypad
// key built this way means Num Lock off.
SDL_Event keyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                  bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

// Takes lower case 'a' to 'z' only. SDL numbers the letters' scan codes in a row, so 'y' is
// SDL_SCANCODE_A + 24. The key code stays lower case even with Shift, as SDL reports it; only the
// modifiers and the text tell the case.
SDL_Event letter(char c, Uint16 mod = KMOD_NONE, bool repeat = false) {
    return keyDown(c, static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a')), mod, repeat);
}

SDL_Event textInput(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds, which leaves room for the closing zero.
    // Longer text would be cut, possibly in the middle of a UTF-8 character.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// Type and state are both changed, since SDL marks a release in each of them.
SDL_Event keyUp(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e = keyDown(sym, scancode);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

// Stands for any event that is not about keys; one arriving between a key-down and its text must
// not disturb the pair.
SDL_Event mouseMotion() {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    return e;
}

struct Translated {
    // An empty string is an entry too: {""} means a key without a string, {} means no key event at
    // all.
    std::vector<std::string> keyStrings;  // one per keyDown event, in order
    int fullScreenToggles = 0;
};

// Feeds one batch of window events and ends it, as the window's wait does.
Translated translate(std::initializer_list<SDL_Event> batch) {
    // A new translator for each batch, so that a key-down still held from one case cannot leak
    // into the next.
    KeyTranslator translator;
    std::vector<HostEvent> events;
    Translated result;
    // A true result from feed asks for a full-screen toggle and says nothing about whether a key
    // was added to the events.
    for (const SDL_Event& e : batch)
        if (translator.feed(e, events)) ++result.fullScreenToggles;
    // Must come before the events are read: a printable key-down whose text never came may still
    // be held, and a batch of a single letter would otherwise seem to give nothing.
    translator.flush(events);
    for (const HostEvent& e : events) {
        // Reports a wrong kind but goes on, so the strings are still compared and show more of
        // what went wrong.
        EXPECT_EQ(e.kind, HostEvent::Kind::keyDown);
        result.keyStrings.push_back(e.keyString);
    }
    return result;
}

struct KeyCase {
    const char* what;
    // An initializer list does not own its elements. The events live only as long as the table
    // written in the expectCases call, so a case must not be built elsewhere and kept or returned.
    std::initializer_list<SDL_Event> events;
    std::vector<std::string> keyStrings;
    int fullScreenToggles = 0;
};

void expectCases(std::initializer_list<KeyCase> cases) {
    for (const KeyCase& c : cases) {
        // Names the case in every failure below it, including those raised inside translate, which
        // does not know the case.
        SCOPED_TRACE(c.what);
        const Translated t = translate(c.events);
        EXPECT_EQ(t.keyStrings, c.keyStrings);
        EXPECT_EQ(t.fullScreenToggles, c.fullScreenToggles);
    }
}

// Each key-down and its text give one string together, not two, and the text wins over key code
// and modifiers. "ä" arrives as two UTF-8 bytes and leaves as the single byte 0x84 of code page
// 437. Text with no key-down before it still counts as a key.
TEST(WindowKeys, PrintableKeysTakeTheirCharacterFromTheTextInput) {
    expectCases({
        {"y", {letter('y'), textInput("y")}, {"y"}},
        {"Shift+y", {letter('y', KMOD_LSHIFT), textInput("Y")}, {"Y"}},
        {"Caps Lock y", {letter('y', KMOD_CAPS), textInput("Y")}, {"Y"}},
        {"Shift with Caps Lock", {letter('n', KMOD_LSHIFT | KMOD_CAPS), textInput("n")}, {"n"}},
        {"Space", {keyDown(SDLK_SPACE, SDL_SCANCODE_SPACE), textInput(" ")}, {" "}},
        {"Shift+1 on a US layout",
         {keyDown('1', SDL_SCANCODE_1, KMOD_RSHIFT), textInput("!")},
         {"!"}},
        // The layout decides: the key in the place of Z on a German layout.
        {"layout", {keyDown('y', SDL_SCANCODE_Z), textInput("y")}, {"y"}},
        {"a character of code page 437",
         {keyDown(0xE4, SDL_SCANCODE_APOSTROPHE), textInput("ä")},
         {"\x84"}},
        {"a character outside it still ends a wait",
         {keyDown(0x436, SDL_SCANCODE_SEMICOLON), textInput("ж")},
         {""}},
        {"auto-repeat",
         {letter('a', 0, true), textInput("a"), letter('a', 0, true), textInput("a")},
         {"a", "a"}},
        {"two keys, each with its own text",
         {letter('a'), textInput("a"), letter('b'), textInput("b")},
         {"a", "b"}},
        {"events between key-down and text do not part them",
         {letter('a'), mouseMotion(), keyUp('a', SDL_SCANCODE_A), textInput("a")},
         {"a"}},
        {"a composed character comes as text alone", {textInput("é")}, {"\x82"}},
    });
}

// Without text input (the window delivered none), the key still types.
TEST(WindowKeys, PrintableKeysWithoutTextTypeTheirOwnCharacter) {
    // Shift and Caps Lock cancel each other out: either alone gives "A", both give "a". In the row
    // with two keys the held "q" has to come out before the arrow, or the game would get the keys
    // in the wrong order.
    expectCases({
        {"a", {letter('a')}, {"a"}},
        {"Shift+a", {letter('a', KMOD_LSHIFT)}, {"A"}},
        {"Caps Lock a", {letter('a', KMOD_CAPS)}, {"A"}},
        {"Shift with Caps Lock", {letter('a', KMOD_RSHIFT | KMOD_CAPS)}, {"a"}},
        {"digit", {keyDown('7', SDL_SCANCODE_7)}, {"7"}},
        {"held key-down given up at the next key-down",
         {letter('q'), keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT)},
         {"q", std::string(platform::key::right)}},
        // The PC keyboard's control codes: Ctrl+A 1 .. Ctrl+Z 26.
        {"Ctrl+C", {letter('c', KMOD_LCTRL)}, {"\x03"}},
        {"Ctrl+Z", {letter('z', KMOD_RCTRL)}, {"\x1A"}},
    });
}

// These rows send no text input, so the string has to come from the key alone. Both Enter keys
// give the same "\r", and the game cannot tell them apart.
TEST(WindowKeys, KeysOfTheirOwnCharacter) {
    expectCases({
        {"Escape", {keyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, {"\x1B"}},
        {"Enter", {keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN)}, {"\r"}},
        {"keypad Enter", {keyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)}, {"\r"}},
        {"Backspace", {keyDown(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}, {"\b"}},
        {"Tab", {keyDown(SDLK_TAB, SDL_SCANCODE_TAB)}, {"\t"}},
    });
}

// Such a string starts with a NUL, so it has to be compared as a std::string with its length;
// handled as a C string it would look empty, like a key without a string. The functionKeys table
// counts from zero: F2 is entry 1 and F12 entry 11.
TEST(WindowKeys, ExtendedKeysGiveNulAndTheirScanCode) {
    expectCases({
        {"Up", {keyDown(SDLK_UP, SDL_SCANCODE_UP)}, {std::string(platform::key::up)}},
        {"Down", {keyDown(SDLK_DOWN, SDL_SCANCODE_DOWN)}, {std::string(platform::key::down)}},
        {"Left", {keyDown(SDLK_LEFT, SDL_SCANCODE_LEFT)}, {std::string(platform::key::left)}},
        {"Right", {keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT)}, {std::string(platform::key::right)}},
        {"Right held",
         {keyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, true)},
         {std::string(platform::key::right)}},
        {"F1", {keyDown(SDLK_F1, SDL_SCANCODE_F1)}, {std::string(platform::key::f1)}},
        {"F2", {keyDown(SDLK_F2, SDL_SCANCODE_F2)}, {std::string(platform::key::functionKeys[1])}},
        {"F10",
         {keyDown(SDLK_F10, SDL_SCANCODE_F10)},
         {std::string(platform::key::functionKeys[9])}},
        {"F11",
         {keyDown(SDLK_F11, SDL_SCANCODE_F11)},
         {std::string(platform::key::functionKeys[10])}},
        {"F12",
         {keyDown(SDLK_F12, SDL_SCANCODE_F12)},
         {std::string(platform::key::functionKeys[11])}},
        {"Home", {keyDown(SDLK_HOME, SDL_SCANCODE_HOME)}, {std::string(platform::key::home)}},
        {"End", {keyDown(SDLK_END, SDL_SCANCODE_END)}, {std::string(platform::key::end)}},
        {"Page Up",
         {keyDown(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP)},
         {std::string(platform::key::pageUp)}},
        {"Page Down",
         {keyDown(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN)},
         {std::string(platform::key::pageDown)}},
        {"Insert",
         {keyDown(SDLK_INSERT, SDL_SCANCODE_INSERT)},
         {std::string(platform::key::insert)}},
        {"Delete", {keyDown(SDLK_DELETE, SDL_SCANCODE_DELETE)}, {std::string(platform::key::del)}},
    });
}

// Text comes first, then the Num Lock bit of the event. KP 6 without the bit would be the right
// arrow, yet followed by the text "6" it gives "6" alone, so the arrow must not be sent before the
// text has had its chance to arrive. With the bit set and no text, the key gives its digit.
TEST(WindowKeys, KeypadIsTheCursorBlockWithNumLockOffAndDigitsWithItOn) {
    expectCases({
        {"KP 8", {keyDown(SDLK_KP_8, SDL_SCANCODE_KP_8)}, {std::string(platform::key::up)}},
        {"KP 2", {keyDown(SDLK_KP_2, SDL_SCANCODE_KP_2)}, {std::string(platform::key::down)}},
        {"KP 4", {keyDown(SDLK_KP_4, SDL_SCANCODE_KP_4)}, {std::string(platform::key::left)}},
        {"KP 6", {keyDown(SDLK_KP_6, SDL_SCANCODE_KP_6)}, {std::string(platform::key::right)}},
        {"KP 7", {keyDown(SDLK_KP_7, SDL_SCANCODE_KP_7)}, {std::string(platform::key::home)}},
        {"KP 1", {keyDown(SDLK_KP_1, SDL_SCANCODE_KP_1)}, {std::string(platform::key::end)}},
        {"KP 9", {keyDown(SDLK_KP_9, SDL_SCANCODE_KP_9)}, {std::string(platform::key::pageUp)}},
        {"KP 3", {keyDown(SDLK_KP_3, SDL_SCANCODE_KP_3)}, {std::string(platform::key::pageDown)}},
        {"KP 0", {keyDown(SDLK_KP_0, SDL_SCANCODE_KP_0)}, {std::string(platform::key::insert)}},
        {"KP .",
         {keyDown(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD)},
         {std::string(platform::key::del)}},
        {"KP 5 has no key of its own", {keyDown(SDLK_KP_5, SDL_SCANCODE_KP_5)}, {""}},
        {"Num Lock on, with text",
         {keyDown(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM), textInput("8")},
         {"8"}},
        {"Num Lock on, no text", {keyDown(SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM)}, {"4"}},
        // The text tells what the keypad typed, whatever the window believed.
        {"text wins over a stale Num Lock",
         {keyDown(SDLK_KP_6, SDL_SCANCODE_KP_6), textInput("6")},
         {"6"}},
        {"KP +", {keyDown(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), textInput("+")}, {"+"}},
    });
}

// Each of these must give exactly one event with an empty string. Dropping the event would leave a
// wait for any key running, while a made-up string could be taken for a command.
TEST(WindowKeys, ModifiersAloneGiveAKeyDownWithoutString) {
    expectCases({
        {"left Shift", {keyDown(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT)}, {""}},
        {"right Shift", {keyDown(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT)}, {""}},
        {"left Ctrl", {keyDown(SDLK_LCTRL, SDL_SCANCODE_LCTRL)}, {""}},
        {"right Ctrl", {keyDown(SDLK_RCTRL, SDL_SCANCODE_RCTRL)}, {""}},
        {"left Alt", {keyDown(SDLK_LALT, SDL_SCANCODE_LALT)}, {""}},
        {"right Alt", {keyDown(SDLK_RALT, SDL_SCANCODE_RALT)}, {""}},
        {"Caps Lock", {keyDown(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK)}, {""}},
        {"Shift held", {keyDown(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, true)}, {""}},
        {"a key unknown to the PC", {keyDown(SDLK_F13, SDL_SCANCODE_F13)}, {""}},
    });
}

// In the first row the single empty string comes from the press of Alt itself; Enter adds only the
// toggle. A repeated Enter with Alt gives neither toggle nor key. A letter still held when
// Alt+Enter arrives is delivered and not lost.
TEST(WindowKeys, AltEnterTogglesFullScreenAndIsNoKey) {
    expectCases({
        {"Alt+Enter",
         {keyDown(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT),
          keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)},
         {""},
         1},
        {"Alt+keypad Enter", {keyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT)}, {}, 1},
        // Holding the keys must not flicker between window and full screen.
        {"held", {keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true)}, {}, 0},
        {"Alt+Enter keeps a held letter",
         {letter('a'), keyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)},
         {"a"},
         1},
    });
}

// One string for each character, not for each byte: the four bytes of the emoji give a single
// empty string. A broken byte also counts as one character without a string, and reading goes on
// right behind it, so "x" survives after the stray 0x80. Empty text gives no strings at all.
TEST(WindowKeys, TextInputAsCodePage437) {
    EXPECT_EQ(keyStringsOfText("Ω"), std::vector<std::string>{"\xEA"});
    // The extra parentheses are needed because the preprocessor does not respect braces and would
    // split the macro's arguments at the comma in the list.
    EXPECT_EQ(keyStringsOfText("aß"), (std::vector<std::string>{"a", "\xE1"}));
    EXPECT_EQ(keyStringsOfText("€"), std::vector<std::string>{""});
    EXPECT_EQ(keyStringsOfText("\xF0\x9F\x98\x80"), std::vector<std::string>{""});  // an emoji
    EXPECT_EQ(keyStringsOfText("\xC3"), std::vector<std::string>{""});              // cut short
    EXPECT_EQ(keyStringsOfText("\x80x"), (std::vector<std::string>{"", "x"}));
    EXPECT_EQ(keyStringsOfText(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace hosts::window
