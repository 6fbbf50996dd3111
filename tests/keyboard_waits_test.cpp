// The keyboard buffer, the waits and the clock under the scripted host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"
#include "tests/support/script.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::Script;

// Seconds on the scripted host's own clock. Unlike timerSeconds it doesn't go back to zero at
// midnight, so differences between two readings measure a wait.
double clockNow() {
    return core().host->monotonicSeconds();
}

// The body of a script waits here until the test has set up what it needs.
void waitForGo() {
    // With 0 the wait has no time limit. A key that ends it stays in the buffer for the body to
    // read, while a modifier ends it and leaves nothing there.
    platform::sleepFor(0);
}

// Lists the waiting keys, oldest first, without taking them out as inkey would. The modulo carries
// the walk past the end of the ring: with the head on the last slot, the second key is in slot 0.
std::vector<std::string> bufferedKeys() {
    const platform::KeyboardState& k = core().keyboard;
    std::vector<std::string> keys;
    for (int i = 0; i < k.count; ++i)
        keys.push_back(
            k.ring[static_cast<std::size_t>((k.head + i) % platform::keyBufferCapacity)]);
    return keys;
}

TEST(SleepFor, ZeroWaitsForAKeyAndLeavesItForInkey) {
    // No key reads as "unread", so a body that never got to inkey can't be mistaken for one that
    // found the buffer empty.
    std::string got = "unread";
    Script s = Script::run([&] {
        platform::printText("Hello");
        platform::sleepFor(0);
        got = platform::inkey();
    });
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.presents(), 1) << "the picture appears while the wait runs";
    s.advance(30);
    EXPECT_FALSE(s.ended()) << "time alone does not end sleepFor(0)";
    s.press(key::right);
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(got, std::string(key::right));
}

TEST(SleepFor, KeyTypedBeforeTheWaitDoesNotShortenIt) {
    double began = 0, ended = 0;
    std::string got;
    Script s = Script::run([&] {
        waitForGo();  // ended by "a", which stays in the buffer
        began = clockNow();
        platform::sleepFor(1);
        ended = clockNow();
        got = platform::inkey();
    });
    s.press("a");
    ASSERT_TRUE(s.ended());
    // A second is 18 ticks, but the first of them may be nearly over when the wait begins. That
    // leaves at least 17 whole ticks, about 0.934 s.
    EXPECT_GE(ended - began, 17 / 18.2);
    EXPECT_EQ(got, "a");
}

TEST(SleepFor, KeyDuringTheWaitEndsItAndIsReadNext) {
    double began = 0, ended = 0;
    std::string got;
    Script s = Script::run([&] {
        waitForGo();
        began = clockNow();
        platform::sleepFor(5);
        ended = clockNow();
        got = platform::inkey();
    });
    // Queued before the body is let go, because pressModifier sets it running at once. A modifier
    // is used to start it so that Escape is the first key in the buffer.
    s.queueAfter(0.5, key::escape);
    s.pressModifier();
    ASSERT_TRUE(s.ended());
    EXPECT_DOUBLE_EQ(ended - began, 0.5);
    EXPECT_EQ(got, std::string(key::escape));
}

TEST(SleepFor, ShiftAloneEndsItAndLeavesTheBufferAsItWas) {
    double began = 0, ended = 0;
    std::vector<std::string> after;
    Script s = Script::run([&] {
        waitForGo();
        began = clockNow();
        platform::sleepFor(5);
        ended = clockNow();
        // The whole buffer is compared, not one inkey, to show that Shift neither added a key nor
        // took one away.
        after = bufferedKeys();
    });
    s.queueModifierAfter(0.5);
    s.press("x");  // ends the first wait and waits in the buffer during the second
    ASSERT_TRUE(s.ended());
    EXPECT_DOUBLE_EQ(ended - began, 0.5);
    EXPECT_EQ(after, std::vector<std::string>{"x"});
}

TEST(SleepFor, LastsItsTickCount) {
    struct Case {
        int seconds;
        long long ticks;
    };
    // The count is seconds times 18.2, rounded to the nearest tick: 3 s gives 54.6 and so 55,
    // while 7 s gives 127.4 and so 127.
    const Case cases[] = {{1, 18}, {2, 36}, {3, 55}, {5, 91}, {7, 127}};
    // The wait begins on a tick, just after one, and just before the next.
    const double phases[] = {0.0, 0.001, 0.5 / 18.2, 0.999 / 18.2};
    for (const Case& c : cases) {
        for (double phase : phases) {
            double began = 0, ended = 0;
            Script s = Script::run([&] {
                // Moves the clock to the chosen point within a tick before the wait is measured.
                platform::pumpEvents(phase, platform::WaitKind::timed);
                began = clockNow();
                platform::sleepFor(c.seconds);
                ended = clockNow();
            });
            ASSERT_TRUE(s.ended());
            const double tick = 1 / 18.2;
            SCOPED_TRACE(testing::Message() << "sleepFor(" << c.seconds << ") from " << began);
            // The wait ends on a tick boundary, so boundaries crossed are counted, not time. Begun
            // half a tick in, sleepFor(1) ends on the 18th boundary after 17.5 ticks, about 0.962
            // s.
            EXPECT_EQ(std::floor(ended * 18.2) - std::floor(began * 18.2), c.ticks);
            // The length therefore lies between one tick less than the count and the full count;
            // 1e-9 absorbs rounding in the division by 18.2.
            EXPECT_GT(ended - began, (c.ticks - 1) * tick - 1e-9);
            EXPECT_LE(ended - began, c.ticks * tick + 1e-9);
        }
    }
}

TEST(SleepFor, QuitEndsTheProgramWithExitCodeZero) {
    bool after = false;
    Script waitingForKey = Script::run([&] {
        platform::sleepFor(0);
        // Must not be reached: a quit ends the program from inside the wait and doesn't return to
        // the body.
        after = true;
    });
    waitingForKey.quit();
    ASSERT_TRUE(waitingForKey.ended());
    EXPECT_EQ(waitingForKey.exitCode(), 0);
    EXPECT_FALSE(after);

    Script pausing = Script::run([&] {
        waitForGo();
        platform::sleepFor(10);
        after = true;
    });
    pausing.queueQuitAfter(1.0);
    pausing.pressModifier();
    ASSERT_TRUE(pausing.ended());
    EXPECT_EQ(pausing.exitCode(), 0);
    // The ten-second wait stops at the moment of the quit, with no time added before or after it.
    EXPECT_DOUBLE_EQ(pausing.now(), 1.0);
    EXPECT_FALSE(after);
}

TEST(KeyboardBuffer, KeepsKeysInOrderAndDropsTheOnesThatDoNotFit) {
    std::vector<std::string> first, second;
    int leftOver = -1;
    Script s = Script::run([&] {
        waitForGo();
        // Reads exactly as many keys as fit; one more inkey would find the buffer empty.
        for (int i = 0; i < platform::keyBufferCapacity; ++i) first.push_back(platform::inkey());
        leftOver = core().keyboard.count;
        waitForGo();
        for (int i = 0; i < 3; ++i) second.push_back(platform::inkey());
    });
    std::vector<std::string> typed;
    // Three keys more than the buffer holds. They are queued and then settled together, so the
    // buffer overflows before the body starts to read.
    for (char ch = 'a'; ch < 'a' + platform::keyBufferCapacity + 3; ++ch) {
        typed.emplace_back(1, ch);
        s.queue(typed.back());
    }
    s.settle();
    EXPECT_EQ(core().keyboard.keyDowns, typed.size()) << "every key-down is counted";
    // The earliest keys are the ones kept: a full buffer refuses the new key and doesn't push out
    // the oldest.
    typed.resize(platform::keyBufferCapacity);
    EXPECT_EQ(first, typed);
    EXPECT_EQ(leftOver, 0) << "the keys typed into a full buffer are gone";

    // The ring keeps its order after wrapping round.
    s.queue(key::up);
    s.queue("1");
    s.queue(key::f1);
    s.settle();
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(second, (std::vector<std::string>{std::string(key::up), "1", std::string(key::f1)}));
}

TEST(Inkey, PresentsWhatChangedThenSleepsInTheHostInsteadOfSpinning) {
    std::string got;
    Script s = Script::run([&] {
        platform::printText("Map");
        // Nothing in this loop waits by itself, so Script::run can return here with the body
        // unfinished because inkey blocks in the host.
        while ((got = platform::inkey()).empty()) {
        }
    });
    EXPECT_FALSE(s.ended()) << "a polling game idles in the host's key wait";
    EXPECT_EQ(s.presents(), 1);
    EXPECT_EQ(s.lastFrame().width, 720);
    s.advance(2.0);
    EXPECT_DOUBLE_EQ(s.now(), 2.0);
    EXPECT_EQ(s.presents(), 1) << "an unchanged picture is not presented again";
    s.press("k");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(got, "k");
}

TEST(Presenting, AtMostOncePerRefresh) {
    std::vector<double> presentedAt;
    Script s = Script::run([&] {
        for (int i = 0; i < 5; ++i) {
            platform::printText("*");
            platform::holdFrame();
            presentedAt.push_back(core().present.lastPresentAt);
        }
        platform::printText("a");
        // No key is ever pressed in this script, yet it ends: an inkey that has a changed picture
        // to show returns empty after presenting it.
        platform::inkey();
        presentedAt.push_back(core().present.lastPresentAt);
        platform::printText("b");
        platform::inkey();  // changed again at once: waits for the next refresh
        presentedAt.push_back(core().present.lastPresentAt);
    });
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.presents(), 7);
    ASSERT_EQ(presentedAt.size(), 7u);
    // Five held frames and two from inkey, each one refresh after the last: the first at 0 s, the
    // seventh at 6 / 60 = 0.1 s.
    for (std::size_t i = 0; i < presentedAt.size(); ++i)
        EXPECT_NEAR(presentedAt[i], static_cast<double>(i) / 60.0, 1e-9) << "present " << i;
}

TEST(Clock, TimerReadsTheTimeOfDayInWholeHundredths) {
    struct Case {
        double timeOfDay;
        float expected;
    };
    // Hundredths are cut off, not rounded: 3661.239 reads 3661.23. Rounding would turn 86399.995
    // into 86400, which is no time of day.
    const Case cases[] = {
        {43200.0, 43200.0f},    {3661.239, 3661.23f}, {59.999, 59.99f},
        {86399.995, 86399.99f}, {0.004, 0.0f},
    };
    for (const Case& c : cases) {
        float got = -1;
        Script s = Script::run([&] { got = platform::timerSeconds(); }, {c.timeOfDay});
        EXPECT_EQ(got, c.expected) << "at " << c.timeOfDay;
    }
}

TEST(Clock, TimerGoesBackToZeroAtMidnight) {
    std::vector<float> readings;
    Script s = Script::run(
        [&] {
            // The start is 5 ms before midnight, and the readings themselves move the clock on, so
            // a dozen of them get past it.
            for (int i = 0; i < 12; ++i) readings.push_back(platform::timerSeconds());
        },
        {86399.995});
    ASSERT_EQ(readings.size(), 12u);
    EXPECT_EQ(readings.front(), 86399.99f);
    EXPECT_LT(readings.back(), 0.1f);
    // Just before midnight, then from 0 upwards: never anything in between.
    for (float r : readings) EXPECT_TRUE(r == 86399.99f || r < 0.1f) << r;
}

TEST(Clock, ReadingTheClockWithoutDrawingSleepsInsteadOfSpinning) {
    int readings = 0;
    Script s = Script::run([&] {
        // The loop needs a start more than 0.1 s before midnight; closer than that, the timer
        // would return to zero and never reach the sum.
        const float start = platform::timerSeconds();
        while (platform::timerSeconds() < start + 0.1f) ++readings;
    });
    // A busy loop would read the clock about a hundred times in 0.1 s of a
    // clock that moves 1 ms per reading; pausing between readings takes far fewer.
    EXPECT_GT(readings, 5);
    // Fewer than 40 readings in 0.1 s means more than 2.5 ms apiece on average, which takes pauses
    // between them. The lower bound keeps those pauses short enough for a loop to time itself by.
    EXPECT_LT(readings, 40);
}

TEST(Clock, ALoopThatReadsTheClockShowsWhatItDrew) {
    Script s = Script::run([] {
        platform::setScreenMode(13);
        platform::printLine("frame");
        const float start = platform::timerSeconds();
        while (platform::timerSeconds() < start + 0.1f) {
        }
    });
    // The loop calls neither inkey, holdFrame nor sleepFor, so reading the clock has to bring the
    // picture out. How often it does so is left open.
    EXPECT_GE(s.presents(), 1);
}

}  // namespace
