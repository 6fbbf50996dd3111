// What a speaking host says and does with the listener's keys: they never
// reach the game, the repeat key says the whole screen, the speech key turns
// speech on and off, and speech turned on says only what is new.
#include "hosts/shared/listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/shared/listener_keys.h"
#include "platform/keys.h"

namespace hosts {
namespace {

using platform::HostEvent;
using platform::WaitKind;
using Lines = std::vector<std::string>;

// The reading points at this object's own rows, so the screen must outlive it. A test that sets
// new words must raise wordsCount too, as nothing here does it.
struct Screen {
    std::vector<std::string> rows = std::vector<std::string>(25);
    std::string words;
    std::uint64_t wordsCount = 0;
    platform::Reading reading() const {
        platform::Reading r;
        r.textRows = &rows;
        r.description = words;
        r.descriptionSequence = wordsCount;
        return r;
    }
};

// The string is built from the whole view, length included, so an extended key keeps the NUL byte
// it starts with.
HostEvent key(std::string_view keyString) {
    return {HostEvent::Kind::keyDown, std::string(keyString)};
}

std::vector<std::string> keyStrings(const std::vector<HostEvent>& events) {
    std::vector<std::string> strings;
    for (const HostEvent& event : events) strings.push_back(event.keyString);
    return strings;
}

// One batch holds both of the listener's keys between the game's own. The second argument of
// takeKeys is the index where the new events begin, here 1, so "x" is passed over and the keys
// after it are looked at. The vector is edited in place, and what remains is what the game gets.
TEST(Listener, TheListenersKeysNeverReachTheGame) {
    Listener listener(true);
    Screen screen;
    screen.rows[0] = "Gold 5";
    listener.at(screen.reading(), WaitKind::forKey);
    std::vector<HostEvent> events{key("x"),
                                  key(repeatScreenKey),
                                  key(platform::key::up),
                                  key(speechOnOffKey),
                                  key(speechOnOffKey),
                                  key("y")};
    const Said said = listener.takeKeys(events, 1, screen.reading());
    EXPECT_EQ(keyStrings(events),
              (std::vector<std::string>{"x", std::string(platform::key::up), "y"}))
        << "the game's keys stay, in order";
    // Set because the speech key was pressed, even though two presses leave speech as it was. A
    // host cannot read the new state from this flag and has to ask speaking().
    EXPECT_TRUE(said.speechTurned);
    EXPECT_TRUE(listener.speaking()) << "turned off and on again";
    EXPECT_EQ(said.lines, Lines{"Speech on."}) << "the last answer is what is said";

    // Before `first`: events of an earlier batch, already the game's.
    std::vector<HostEvent> earlier{key(repeatScreenKey), key("1")};
    // The repeat key stands at index 0, before the first new event, so it is neither answered nor
    // removed.
    EXPECT_EQ(listener.takeKeys(earlier, 1, screen.reading()).lines, Lines{});
    EXPECT_EQ(earlier.size(), 2u);
}

TEST(Listener, TheRepeatKeySaysTheWholeScreenAndItsWords) {
    Listener listener(true);
    Screen screen;
    screen.rows[1] = "HP   10";
    screen.rows[3] = "Gold 5";
    screen.words = "Up: Wall.";
    screen.wordsCount = 1;
    EXPECT_EQ(listener.at(screen.reading(), WaitKind::forKey),
              (Lines{"Up: Wall.", "HP 10", "Gold 5"}));
    // Nothing is left to say at this point, so the lines that follow can come only from the repeat
    // key.
    EXPECT_EQ(listener.at(screen.reading(), WaitKind::forKey), Lines{});
    std::vector<HostEvent> events{key(repeatScreenKey)};
    const Said said = listener.takeKeys(events, 0, screen.reading());
    EXPECT_EQ(said.lines, (Lines{"Up: Wall.", "HP 10", "Gold 5"})) << "said again, all of it";
    EXPECT_FALSE(said.speechTurned);
    EXPECT_TRUE(events.empty());
}

// While speech is off, waits still note what the screen shows but return no lines. That is why
// "Gold 5" stays unsaid once speech is on, and only the later change to "Gold 9" is heard.
TEST(Listener, SpeechOffIsQuietAndTurnedOnSaysOnlyWhatIsNew) {
    Listener listener(false);
    Screen screen;
    screen.rows[0] = "Gold 5";
    EXPECT_EQ(listener.at(screen.reading(), WaitKind::forKey), Lines{});
    std::vector<HostEvent> events{key(repeatScreenKey)};
    EXPECT_EQ(listener.takeKeys(events, 0, screen.reading()).lines, Lines{})
        << "the repeat key is quiet while speech is off";
    EXPECT_TRUE(events.empty()) << "and still not the game's";

    // The vector can be filled again because the call before took its only event out.
    events = {key(speechOnOffKey)};
    Said said = listener.takeKeys(events, 0, screen.reading());
    EXPECT_TRUE(said.speechTurned);
    EXPECT_EQ(said.lines, Lines{"Speech on."});
    EXPECT_EQ(listener.at(screen.reading(), WaitKind::forKey), Lines{})
        << "the row said while speech was off is not new";
    screen.rows[0] = "Gold 9";
    EXPECT_EQ(listener.at(screen.reading(), WaitKind::forKey), Lines{"Gold 9"});

    events = {key(speechOnOffKey)};
    said = listener.takeKeys(events, 0, screen.reading());
    // The answer is returned although speech is already off when the call ends, so a host must say
    // these lines without checking speaking() first.
    EXPECT_EQ(said.lines, Lines{"Speech off."}) << "the last word before the quiet";
    EXPECT_FALSE(listener.speaking());
}

}  // namespace
}  // namespace hosts
