// The page's key values become the same key strings as the desktop window's
// keys: named keys, printable characters in code page 437, Ctrl with a letter,
// and the keys that carry no key string but still end a wait.
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"

namespace {

struct PageKeyCase {
    const char* name;
    const char* keyValue;  // KeyboardEvent.key, UTF-8
    bool ctrl;
    std::string expected;
};

class PageKeyTest : public testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeyTest, GivesTheDesktopsKeyString) {
    const PageKeyCase& c = GetParam();
    EXPECT_EQ(hosts::web::keyStringOfPageKey(c.keyValue, c.ctrl), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTest,
    testing::Values(
        // The keys the game reads, as it compares them.
        PageKeyCase{"ArrowUp", "ArrowUp", false, std::string(platform::key::up)},
        PageKeyCase{"ArrowDown", "ArrowDown", false, std::string(platform::key::down)},
        PageKeyCase{"ArrowLeft", "ArrowLeft", false, std::string(platform::key::left)},
        PageKeyCase{"ArrowRight", "ArrowRight", false, std::string(platform::key::right)},
        PageKeyCase{"F1", "F1", false, std::string(platform::key::f1)},
        PageKeyCase{"Escape", "Escape", false, std::string(platform::key::escape)},
        PageKeyCase{"Enter", "Enter", false, std::string(platform::key::enter)},
        PageKeyCase{"Backspace", "Backspace", false, std::string(platform::key::backspace)},
        PageKeyCase{"Tab", "Tab", false, "\t"},
        // The rest of the function and editing keys.
        PageKeyCase{"F10", "F10", false, std::string(platform::key::functionKeys[9])},
        PageKeyCase{"F11", "F11", false, std::string(platform::key::functionKeys[10])},
        PageKeyCase{"F12", "F12", false, std::string(platform::key::functionKeys[11])},
        PageKeyCase{"Home", "Home", false, std::string(platform::key::home)},
        PageKeyCase{"End", "End", false, std::string(platform::key::end)},
        PageKeyCase{"PageUp", "PageUp", false, std::string(platform::key::pageUp)},
        PageKeyCase{"PageDown", "PageDown", false, std::string(platform::key::pageDown)},
        PageKeyCase{"Insert", "Insert", false, std::string(platform::key::insert)},
        PageKeyCase{"Delete", "Delete", false, std::string(platform::key::del)},
        // Printable characters come with layout, Shift and Caps Lock applied.
        PageKeyCase{"LowerA", "a", false, "a"}, PageKeyCase{"UpperA", "A", false, "A"},
        PageKeyCase{"Digit", "7", false, "7"}, PageKeyCase{"Space", " ", false, " "},
        PageKeyCase{"Tilde", "~", false, "~"}, PageKeyCase{"EAcute", "\u00e9", false, "\x82"},
        PageKeyCase{"Pound", "\u00a3", false, "\x9C"},
        PageKeyCase{"Sharp", "\u00df", false, "\xE1"},
        // Ctrl with a letter of either case: the letter's control code.
        PageKeyCase{"CtrlA", "a", true, "\x01"}, PageKeyCase{"CtrlShiftZ", "Z", true, "\x1A"},
        PageKeyCase{"CtrlDigit", "1", true, "1"},
        // Nothing for the buffer: modifiers, dead and unknown keys, characters
        // outside code page 437, and anything that is not one character.
        PageKeyCase{"Shift", "Shift", false, ""}, PageKeyCase{"Control", "Control", true, ""},
        PageKeyCase{"CapsLock", "CapsLock", false, ""}, PageKeyCase{"Dead", "Dead", false, ""},
        PageKeyCase{"Keypad5WithoutNumLock", "Clear", false, ""},
        PageKeyCase{"F13", "F13", false, ""},
        PageKeyCase{"Unidentified", "Unidentified", false, ""},
        PageKeyCase{"Euro", "\u20ac", false, ""}, PageKeyCase{"Emoji", "\U0001F600", false, ""},
        PageKeyCase{"BrokenUtf8", "\xC3", false, ""}, PageKeyCase{"Empty", "", false, ""}),
    [](const testing::TestParamInfo<PageKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
