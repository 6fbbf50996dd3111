// The keyboard buffer, the waits and the clock under the scripted host.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"
#include "platform/platform.h"
#include "tests/support/script.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::Script;

// Reads the scripted host's clock without going through timerSeconds, so taking a time inside a
// script body is not one of the platform calls whose effect on sleeping is being tested.
double clockNow() {
    return core().host.monotonicSeconds();
}

// The body of a script waits here until the test has set up what it needs.
void waitForGo() {
    // How the test ends this wait decides what the body starts with: press() leaves its key in the
    // buffer, while pressModifier() ends the wait and leaves the buffer empty.
    platform::sleepFor(0);
}

// Copies the waiting keys oldest first without taking them out, unlike inkey(). The index wraps at
// the capacity: with the head on the last slot, the second key is read from slot 0.
std::vector<std::string> bufferedKeys() {
    const platform::KeyboardState& k = core().keyboard;
    std::vector<std::string> keys;
    for (int i = 0; i < k.count; ++i)
        keys.push_back(
            k.ring[static_cast<std::size_t>((k.head + i) % platform::keyBufferCapacity)]);
    return keys;
}

TEST(SleepFor, ZeroWaitsForAKeyAndLeavesItForInkey) {
    // Starts as "unread" because inkey() gives an empty string when no key waits. A body that
    // never reached the poll can then be told from a poll that found nothing.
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
    // sleepFor(1) lasts 18 ticks, but the first may be partly over when the wait begins, so 17
    // whole ticks are certain: 17 / 18.2 is about 0.93 s. Had the waiting "a" cut the sleep short,
    // the difference would be near zero.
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
    // The key has to be queued before the modifier is pressed, because that press lets the body
    // run on into its five-second sleep. The modifier adds no key, so escape is the first one
    // inkey() finds.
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
        after = bufferedKeys();
    });
    // Two different events are at work: "x" releases the first wait at once, and the modifier
    // arrives half a second into the second. The body must end up with "x" alone, which shows that
    // the modifier neither added a key nor removed one.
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
    // The counts are the seconds times about 18.2, to the nearest whole tick: 3 s gives 54.6 and
    // so 55 ticks, 7 s gives 127.4 and so 127.
    const Case cases[] = {{1, 18}, {2, 36}, {3, 55}, {5, 91}, {7, 127}};
    // The wait begins on a tick, just after one, and just before the next.
    const double ticksPerSecond = 1573040.0 / 86400.0;
    const double tick = 1 / ticksPerSecond;
    const double phases[] = {0.0, 0.001, 0.5 * tick, 0.999 * tick};
    for (const Case& c : cases) {
        for (double phase : phases) {
            double began = 0, ended = 0;
            Script s = Script::run([&] {
                // Moves the scripted clock on by the phase, so that sleepFor starts at a chosen
                // point within a tick.
                platform::pumpEvents(phase, platform::WaitKind::timed);
                began = clockNow();
                platform::sleepFor(c.seconds);
                ended = clockNow();
            });
            ASSERT_TRUE(s.ended());
            SCOPED_TRACE(testing::Message() << "sleepFor(" << c.seconds << ") from " << began);
            // Taking the floor of both times counts the tick boundaries crossed, which must be the
            // same whatever the phase.
            EXPECT_EQ(std::floor(ended * ticksPerSecond) - std::floor(began * ticksPerSecond),
                      c.ticks);
            // The elapsed time does depend on the phase. Begun on a tick, 18 ticks take their full
            // length; begun at 0.999 of a tick, the first boundary comes almost at once and the
            // wait lasts about 17.001 ticks. The 1e-9 allows for rounding in the floating-point
            // clock.
            EXPECT_GT(ended - began, (c.ticks - 1) * tick - 1e-9);
            EXPECT_LE(ended - began, c.ticks * tick + 1e-9);
        }
    }
}

TEST(SleepFor, QuitEndsTheProgramWithExitCodeZero) {
    // Shared by both scripts below. It stays false because quitting ends the body inside sleepFor,
    // so the statement after the call is not reached.
    bool after = false;
    Script waitingForKey = Script::run([&] {
        platform::sleepFor(0);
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
    // The quit arrives one second into a ten-second sleep and ends it there; the rest of the sleep
    // is not waited out.
    EXPECT_DOUBLE_EQ(pausing.now(), 1.0);
    EXPECT_FALSE(after);
}

TEST(KeyboardBuffer, KeepsKeysInOrderAndDropsTheOnesThatDoNotFit) {
    // The PC's type-ahead buffer holds 16 keys: written out here, not taken
    // from the platform's constant, so that a smaller buffer fails the test.
    constexpr int promisedKeys = 16;
    std::vector<std::string> first, second;
    int leftOver = -1;
    Script s = Script::run([&] {
        waitForGo();
        // Sixteen polls match the sixteen promised keys, so none of them should meet an empty
        // buffer.
        for (int i = 0; i < promisedKeys; ++i) first.push_back(platform::inkey());
        leftOver = core().keyboard.count;
        // The buffer is empty again here, so the body stops until the test types the second group
        // of keys.
        waitForGo();
        for (int i = 0; i < 3; ++i) second.push_back(platform::inkey());
    });
    std::vector<std::string> typed;
    // Types 19 keys, 'a' to 's', three more than the buffer holds. All are queued before settle().
    for (char ch = 'a'; ch < 'a' + promisedKeys + 3; ++ch) {
        typed.emplace_back(1, ch);
        s.queue(typed.back());
    }
    s.settle();
    EXPECT_EQ(core().keyboard.keyDowns, typed.size()) << "every key-down is counted";
    // Cuts the list to 'a' to 'p', the keys that fitted. The newest three are the ones lost;
    // dropping the oldest instead would make the comparison fail.
    typed.resize(promisedKeys);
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
    int polls = 0;
    Script s = Script::run([&] {
        platform::printText("Map");
        while ((got = platform::inkey()).empty()) ++polls;
    });
    EXPECT_FALSE(s.ended()) << "a polling game idles in the host's key wait";
    EXPECT_EQ(s.presents(), 1);
    EXPECT_EQ(s.lastFrame().width, 720);
    EXPECT_EQ(polls, 1) << "the second poll sleeps until a key";
    s.advance(10.0);
    EXPECT_DOUBLE_EQ(s.now(), 10.0);
    EXPECT_EQ(polls, 1) << "no wake-up while no key comes";
    EXPECT_EQ(s.presents(), 1) << "an unchanged picture is not presented again";
    s.press("k");
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(got, "k");
    EXPECT_EQ(polls, 1);
}

// What the game does between two polls of an empty buffer decides whether the
// second one may sleep: only after nothing at all could the game not tell.
TEST(Inkey, SleepsOnlyWhenThePreviousPollFoundNothingAndNothingHappenedSince) {
    struct Case {
        const char* between;
        std::function<void()> call;
        bool sleeps;
    };
    // Each call stands for something a game may do between two polls. Apart from the empty one,
    // each must keep the second poll from sleeping, even those that change nothing on the screen,
    // such as reading a pixel or drawing a random number.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a clock reading", [] { platform::timerSeconds(); }, false},
        {"a random number", [] { platform::rnd(); }, false},
        {"a cursor move", [] { platform::locate(3, 3); }, false},
        {"a colour change", [] { platform::setColor(2); }, false},
        {"a frame-buffer read", [] { platform::peekVideo(0); }, false},
        {"drawing", [] { platform::printText("*"); }, false},
        {"a wait", [] { platform::sleepFor(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("between the polls: ") + c.between);
        std::string first = "unread", second = "unread";
        double secondBegan = -1, secondEnded = -1;
        Script s = Script::run([&] {
            waitForGo();
            first = platform::inkey();
            c.call();
            secondBegan = clockNow();
            second = platform::inkey();
            secondEnded = clockNow();
        });
        // The key comes at 5 s, well after the one-second sleep of the last case has ended, so the
        // second poll still meets an empty buffer there. In the sleeping case it is what wakes the
        // poll.
        s.queueAfter(5.0, "k");
        s.pressModifier();
        ASSERT_TRUE(s.ended());
        EXPECT_EQ(first, "") << "an empty buffer returns at once";
        if (c.sleeps) {
            EXPECT_EQ(second, "k");
            EXPECT_DOUBLE_EQ(secondEnded, 5.0) << "woken by the key, not before";
        } else {
            EXPECT_EQ(second, "");
            EXPECT_DOUBLE_EQ(secondEnded, secondBegan) << "no time passes in the poll";
        }
    }
}

TEST(Inkey, AnEmptyBufferReturnsAtOnceWhateverWasDrawn) {
    std::string got = "unread";
    double began = -1, ended = -1;
    Script s = Script::run([&] {
        waitForGo();
        platform::printText("Map");
        began = clockNow();
        got = platform::inkey();
        ended = clockNow();
    });
    s.queueAfter(0.1, "k");
    s.pressModifier();
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(got, "");
    EXPECT_DOUBLE_EQ(ended, began);
    EXPECT_EQ(s.presents(), 1) << "what was drawn is shown at once: its refresh slot had come";
}

TEST(Presenting, AtMostOncePerRefresh) {
    // Holds the time of the latest present after each step, not one entry for each present: a step
    // that shows nothing repeats the time before it.
    std::vector<double> presentedAt;
    double pollReturnedAt = -1;
    Script s = Script::run([&] {
        for (int i = 0; i < 5; ++i) {
            platform::printText("*");
            platform::holdFrame();
            presentedAt.push_back(core().present.lastPresentAt);
        }
        platform::printText("a");
        platform::inkey();
        presentedAt.push_back(core().present.lastPresentAt);
        platform::printText("b");
        platform::inkey();  // changed again at once: its slot has not come, no waiting for it
        pollReturnedAt = clockNow();
        presentedAt.push_back(core().present.lastPresentAt);
        platform::inkey();  // asked again: sleeps, showing the picture in its slot
        presentedAt.push_back(core().present.lastPresentAt);
    });
    // Eight times are recorded but seven pictures shown, since the poll after "b" presents
    // nothing. The seventh is already counted here, before any key is pressed, because the last
    // poll shows it while it sleeps.
    EXPECT_EQ(s.presents(), 7);
    EXPECT_DOUBLE_EQ(pollReturnedAt, 5.0 / 60.0);
    s.press("k");
    ASSERT_TRUE(s.ended());
    // Counted in refreshes of 1/60 s: five held frames at 0 to 4, "a" at 5, 5 again for the poll
    // that came too early, then "b" at 6.
    const std::vector<double> expected = {0, 1, 2, 3, 4, 5, 5, 6};
    ASSERT_EQ(presentedAt.size(), expected.size());
    for (std::size_t i = 0; i < presentedAt.size(); ++i)
        EXPECT_NEAR(presentedAt[i], expected[i] / 60.0, 1e-9) << "present " << i;
}

// The timer moves 1 573 040 times a day; the clock reads the time of its
// tick in whole hundredths.
TEST(Clock, TimerReadsTheTimeOfDayOfItsTickInWholeHundredths) {
    struct Case {
        double timeOfDay;
        float expected;
    };
    // The expected value is the start of the tick, cut and not rounded to hundredths. For example,
    // 59.999 lies in tick 1092, which begins at about 59.9786, so the timer reads 59.97 and not
    // 59.98.
    const Case cases[] = {
        {43200.0, 43200.0f},                       // tick 786520 begins exactly at noon
        {43200.054, 43200.0f},                     // its last moment
        {43200.055, 43200.05f},                    // the next tick, at 43200.0549...
        {3661.239, 3661.22f},   {59.999, 59.97f},  // within ticks 66658 and 1092
        {86399.995, 86399.94f},                    // the day's last tick, 1573039
        {0.004, 0.0f},          {0.06, 0.05f},     // ticks 0 and 1
    };
    for (const Case& c : cases) {
        float got = -1;
        Script s = Script::run([&] { got = platform::timerSeconds(); }, {c.timeOfDay});
        EXPECT_EQ(got, c.expected) << "at " << c.timeOfDay;
    }
}

TEST(Clock, ALoopThatReadsTheClockSeesEveryTickOnTimeAndPassesMidnight) {
    std::vector<float> readings;
    std::vector<double> readAt;
    Script s = Script::run(
        [&] {
            for (int i = 0; i < 6; ++i) {
                readings.push_back(platform::timerSeconds());
                readAt.push_back(clockNow());
            }
        },
        {86399.9});
    ASSERT_TRUE(s.ended());
    // 86399.9 lies in tick 1573038; midnight begins tick 0 of the next day.
    const std::vector<float> expected = {86399.89f, 86399.94f, 0.0f, 0.05f, 0.1f, 0.16f};
    EXPECT_EQ(readings, expected);
    // Each reading after the first wakes exactly when its tick begins.
    const double tick = 86400.0 / 1573040.0;
    // The script starts inside a tick, so the first sleep is shorter than the others: tick 1573039
    // begins at about 86399.9451, some 0.045 s after the start. From then on the readings are one
    // whole tick apart.
    const double tickBegins = 1573039 * tick - 86399.9;
    ASSERT_EQ(readAt.size(), 6u);
    EXPECT_DOUBLE_EQ(readAt[0], 0.0);
    for (std::size_t i = 1; i < readAt.size(); ++i)
        EXPECT_NEAR(readAt[i], tickBegins + static_cast<double>(i - 1) * tick, 1e-6)
            << "reading " << i;
}

TEST(Clock, AReadingSleepsOnlyWhenNothingHappenedSinceTheLastOne) {
    struct Case {
        const char* between;
        std::function<void()> call;
        bool sleeps;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a key poll", [] { platform::inkey(); }, false},
        {"a random number", [] { platform::rnd(); }, false},
        {"drawing", [] { platform::pset(1, 1, 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("between the readings: ") + c.between);
        float first = -1, second = -1;
        double secondAt = -1;
        Script s = Script::run(
            [&] {
                // The pset case draws in this mode. It is set before the first reading, so that it
                // does not count as something that happened between the two.
                platform::setScreenMode(13);
                first = platform::timerSeconds();
                c.call();
                second = platform::timerSeconds();
                secondAt = clockNow();
            },
            {43200.0});
        ASSERT_TRUE(s.ended());
        EXPECT_EQ(first, 43200.0f);
        if (c.sleeps) {
            EXPECT_EQ(second, 43200.05f);
            // Noon falls exactly on the start of a tick, so the sleeping reading lasts one whole
            // tick, about 0.0549 s.
            EXPECT_NEAR(secondAt, 86400.0 / 1573040.0, 1e-9) << "woken when the tick begins";
        } else {
            EXPECT_EQ(second, 43200.0f);
            EXPECT_DOUBLE_EQ(secondAt, 0.0);
        }
    }
}

TEST(Clock, AKeyEndsTheSleepOfAReadingAndTheLoopSeesItAtOnce) {
    float reading = -1;
    double readAt = -1;
    std::string key;
    Script s = Script::run(
        [&] {
            waitForGo();
            const float start = platform::timerSeconds();
            reading = platform::timerSeconds();  // sleeps: the clock stands still
            readAt = clockNow();
            // The key is polled for only if the clock has not moved. A reading that slept on to
            // the next tick would differ from start, leave the string empty and fail the last
            // check.
            if (reading == start) key = platform::inkey();
        },
        {43200.0});
    s.queueAfter(0.02, "k");  // well within the tick of 0.0549 s
    s.pressModifier();
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(reading, 43200.0f);
    EXPECT_DOUBLE_EQ(readAt, 0.02);
    EXPECT_EQ(key, "k");
}

TEST(Clock, ALoopThatReadsTheClockShowsWhatItDrew) {
    Script s = Script::run([] {
        platform::setScreenMode(13);
        platform::printLine("frame");
        const float start = platform::timerSeconds();
        // The loop is empty and the body makes no key poll or timed wait, so showing the printed
        // line is left to the clock readings themselves.
        while (platform::timerSeconds() < start + 0.1f) {
        }
    });
    EXPECT_GE(s.presents(), 1);
}

}  // namespace
