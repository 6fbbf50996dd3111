// The Windows program's keyboard messages become the same key strings as the
// Linux window's keys: one key-down with its character, the named keys once
// although Windows types a character for them too, Ctrl with a letter, keys
// without a character, repeats, and the window's own Alt+Enter and Alt+F4.
#include "hosts/win32/win32_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

using hosts::win32::KeyMessage;
using hosts::win32::KeyTranslator;
using hosts::win32::WindowAction;
namespace vk = hosts::win32::vk;

// The key string of Fn.
std::string fn(int n) {
    return std::string(platform::key::functionKeys[static_cast<std::size_t>(n - 1)]);
}

KeyMessage down(unsigned virtualKey) {
    return {KeyMessage::Kind::keyDown, virtualKey};
}
KeyMessage withCtrl(KeyMessage m) {
    m.ctrl = true;
    return m;
}
KeyMessage withAlt(KeyMessage m) {
    m.alt = true;
    return m;
}
KeyMessage withShift(KeyMessage m) {
    m.shift = true;
    return m;
}
KeyMessage withCapsLock(KeyMessage m) {
    m.capsLock = true;
    return m;
}
KeyMessage repeated(KeyMessage m) {
    m.repeat = true;
    return m;
}
KeyMessage typed(char16_t unit) {
    return {KeyMessage::Kind::character, unit};
}

// The messages of one batch, in order, then the end of the batch; the key
// strings the game gets and the last thing the window was asked to do.
struct Delivered {
    std::vector<std::string> keys;
    WindowAction action = WindowAction::none;
};

Delivered deliver(const std::vector<KeyMessage>& messages) {
    KeyTranslator translator;
    std::vector<platform::HostEvent> events;
    Delivered delivered;
    for (const KeyMessage& m : messages) {
        const WindowAction action = translator.feed(m, events);
        if (action != WindowAction::none) delivered.action = action;
    }
    translator.flush(events);
    for (const platform::HostEvent& e : events) {
        EXPECT_EQ(e.kind, platform::HostEvent::Kind::keyDown);
        delivered.keys.push_back(e.keyString);
    }
    return delivered;
}

struct KeyCase {
    const char* name;
    std::vector<KeyMessage> messages;
    std::vector<std::string> expected;
    WindowAction action = WindowAction::none;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class Win32KeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(Win32KeyTest, GivesTheLinuxWindowsKeyStrings) {
    const KeyCase& c = GetParam();
    const Delivered delivered = deliver(c.messages);
    EXPECT_EQ(delivered.keys, c.expected);
    EXPECT_EQ(delivered.action, c.action);
}

const std::string up(platform::key::up), right(platform::key::right), f1(platform::key::f1);

INSTANTIATE_TEST_SUITE_P(
    Keys, Win32KeyTest,
    testing::Values(
        // The keys the game reads, as it compares them; Windows types a
        // character behind Enter, Escape, Backspace and Tab, which must not
        // arrive as a second key.
        KeyCase{"ArrowUp", {down(vk::up)}, {up}},
        KeyCase{"ArrowDown", {down(vk::down)}, {std::string(platform::key::down)}},
        KeyCase{"ArrowLeft", {down(vk::left)}, {std::string(platform::key::left)}},
        KeyCase{"ArrowRight", {down(vk::right)}, {right}}, KeyCase{"F1", {down(vk::f1)}, {f1}},
        KeyCase{"Escape", {down(vk::escape), typed(0x1B)}, {std::string(platform::key::escape)}},
        KeyCase{"Enter", {down(vk::enter), typed(u'\r')}, {std::string(platform::key::enter)}},
        KeyCase{"Backspace",
                {down(vk::backspace), typed(u'\b')},
                {std::string(platform::key::backspace)}},
        KeyCase{"Tab", {down(vk::tab), typed(u'\t')}, {std::string(platform::key::tab)}},
        KeyCase{"CtrlBackspace", {withCtrl(down(vk::backspace)), typed(0x7F)}, {"\b"}},
        KeyCase{"F10", {down(0x79)}, {fn(10)}}, KeyCase{"F11", {down(0x7A)}, {fn(11)}},
        KeyCase{"F12", {down(vk::f12)}, {fn(12)}},
        KeyCase{"Home", {down(vk::home)}, {std::string(platform::key::home)}},
        KeyCase{"PageDown", {down(vk::pageDown)}, {std::string(platform::key::pageDown)}},
        KeyCase{"Delete", {down(vk::del)}, {std::string(platform::key::del)}},
        // Typed text: the character the layout gives, in code page 437.
        KeyCase{"Letter", {down('A'), typed(u'a')}, {"a"}},
        KeyCase{"ShiftThenLetter", {down(vk::shift), withShift(down('A')), typed(u'A')}, {"", "A"}},
        KeyCase{"Digit", {down('7'), typed(u'7')}, {"7"}},
        KeyCase{"KeypadDigit", {down(0x67), typed(u'7')}, {"7"}},
        KeyCase{"LayoutsEAcute", {down(0xBF), typed(u'\u00e9')}, {"\x82"}},
        KeyCase{"OutsideCodePage437", {down(0xBF), typed(u'\u20ac')}, {""}},
        KeyCase{"BeyondFFFF", {down(0xBF), typed(0xD83D), typed(0xDE00)}, {""}},
        KeyCase{"DeadKeyThenLetter", {down(0xDE), down('E'), typed(u'\u00e9')}, {"", "\x82"}},
        KeyCase{"CharacterWithoutKeyDown", {typed(u'\u00f1')}, {"\xA4"}},
        KeyCase{"ControlCharacterWithoutKeyDown", {typed(0x0A)}, {}},
        // Ctrl with a letter: its control code, as the PC keyboard gives.
        KeyCase{"CtrlA", {withCtrl(down('A')), typed(0x01)}, {"\x01"}},
        KeyCase{"CtrlZ", {withCtrl(down('Z')), typed(0x1A)}, {"\x1A"}},
        // No character comes: the key's own, as the Linux window falls back to.
        KeyCase{"CtrlDigit", {withCtrl(down('1'))}, {"1"}},
        // A letter without its character: upper case with Shift or Caps Lock,
        // lower case with both, as the keyboard itself types it.
        KeyCase{"LetterWithoutCharacter", {down('Q')}, {"q"}},
        KeyCase{"ShiftLetterWithoutCharacter", {withShift(down('Q'))}, {"Q"}},
        KeyCase{"CapsLockLetterWithoutCharacter", {withCapsLock(down('Q'))}, {"Q"}},
        KeyCase{"ShiftCapsLockLetterWithoutCharacter", {withShift(withCapsLock(down('Q')))}, {"q"}},
        KeyCase{"ShiftDigitWithoutCharacter", {withShift(down('1'))}, {""}},
        // Ctrl+2 types NUL, which is no key string of its own.
        KeyCase{"CtrlTwoTypesNul", {withCtrl(down('2')), typed(0)}, {"2"}},
        // Keys without a key string still end a wait.
        KeyCase{"ShiftAlone", {down(vk::shift)}, {""}},
        KeyCase{"KeypadFiveWithoutNumLock", {down(vk::clear)}, {""}},
        KeyCase{"KeypadHomeWithoutNumLock", {down(vk::home)}, {std::string(platform::key::home)}},
        // Held keys repeat as Windows repeats them.
        KeyCase{"RepeatedLetter",
                {down('X'), typed(u'x'), repeated(down('X')), typed(u'x')},
                {"x", "x"}},
        KeyCase{"RepeatedArrow", {down(vk::right), repeated(down(vk::right))}, {right, right}},
        // The window's own keys: no key for the game.
        KeyCase{"AltEnter",
                {withAlt(down(vk::enter)), typed(u'\r')},
                {},
                WindowAction::toggleFullScreen},
        KeyCase{"AltEnterHeldOnlyOnce", {repeated(withAlt(down(vk::enter)))}, {}},
        KeyCase{"AltF4", {withAlt(down(vk::f4))}, {}, WindowAction::close},
        KeyCase{"F4Alone", {down(vk::f4)}, {fn(4)}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(Win32KeyTranslator, HoldsAKeyDownUntilItsCharacterOrTheBatchEnds) {
    KeyTranslator translator;
    std::vector<platform::HostEvent> events;
    translator.feed(down('Q'), events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(translator.holding());
    translator.feed(typed(u'q'), events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyString, "q");
    EXPECT_FALSE(translator.holding());
    // Nothing held: the end of the batch adds nothing.
    translator.flush(events);
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
