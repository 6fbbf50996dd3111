// The command line and the listener's keys, as every host reads them.
#include "hosts/shared/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/shared/listener_keys.h"
#include "platform/keys.h"

namespace hosts {
namespace {

// Puts the program's name in front, as main receives it, so the cases list only what follows. The
// vector is taken by value because it is changed here.
Options parsed(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "dusk-keepers");
    return parseOptions(static_cast<int>(arguments.size()), arguments.data());
}

// Options match as whole words, so "--speak=no" and "-speak" turn nothing on. An unknown argument
// does not end the reading: "--speak" after "--fullscreen" still counts, and so does one after
// "-h".
TEST(Options, WhatTheCommandLineAsksFor) {
    struct Case {
        std::vector<const char*> arguments;
        bool speak, highContrast, help;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{"--speak"}, true, false, false},
        {{"--high-contrast"}, false, true, false},
        {{"--high-contrast", "--speak"}, true, true, false},
        {{"--help"}, false, false, true},
        {{"-h", "--speak"}, true, false, true},
        // What the game has always ignored, it still ignores.
        {{"--loud", "speak", "-speak", "--speak=no", "", "game.sav"}, false, false, false},
        {{"--fullscreen", "--speak"}, true, false, false},
    };
    for (const Case& c : cases) {
        const Options options = parsed(c.arguments);
        EXPECT_EQ(options.speak, c.speak) << c.arguments.size();
        EXPECT_EQ(options.highContrast, c.highContrast) << c.arguments.size();
        EXPECT_EQ(options.help, c.help) << c.arguments.size();
    }
    // With a count of zero there is not even a program name, so the null array must not be read.
    EXPECT_FALSE(parseOptions(0, nullptr).speak) << "no arguments at all";
}

TEST(Options, TheUsageNamesTheOptionsAndTheListenersKeys) {
    const std::string usage(usageText());
    // The key names come from the same constants the hosts share, so a renamed key must also
    // change in the usage text.
    const std::string_view words[] = {"--speak", "--high-contrast", "--help", repeatScreenKeyName,
                                      speechOnOffKeyName};
    for (std::string_view word : words) EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// Keys are compared as whole strings: a typed "?" is one byte, while F5 is an extended key that
// carries the same byte as its code. The list ends with F4 and F7, the neighbours on either side.
TEST(ListenerKeys, OnlyTheTwoKeysThatTheGameNeverAsksFor) {
    using platform::key::functionKeys;
    // The array counts from zero, so index 4 is F5 and index 5 is F6.
    EXPECT_EQ(listenerKeyOf(functionKeys[4]), ListenerKey::repeatScreen);
    EXPECT_EQ(listenerKeyOf(functionKeys[5]), ListenerKey::speechOnOff);
    // The game's own keys, and the bytes an extended key's code would be
    // mistaken for when typed alone (F5's code is '?', F6's '@').
    for (std::string_view key :
         {platform::key::f1, platform::key::up, platform::key::down, platform::key::left,
          platform::key::right, platform::key::enter, platform::key::escape,
          platform::key::backspace, std::string_view("y"), std::string_view("n"),
          std::string_view("1"), std::string_view("?"), std::string_view("@"), std::string_view(""),
          functionKeys[3], functionKeys[6]})
        EXPECT_EQ(listenerKeyOf(key), ListenerKey::none);
}

}  // namespace
}  // namespace hosts
