// The scripted host and its harness: virtual time, idling, handing over
// between the test and the game, and what happens when a game misbehaves.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/next.h"
#include "platform/internal/core.h"
#include "platform/internal/host_waits.h"
#include "platform/platform.h"
#include "program/run_game.h"
#include "tests/support/script.h"

namespace {

using platform::core;
namespace key = platform::key;
using test::Script;

TEST(ScriptHarness, RunsUntilTheGameIdlesAndHandsOverAtEveryKey) {
    // Declared before the script and so destroyed after it: the game holds a reference to it until
    // the script's destructor has stopped the game.
    std::string typed;
    Script s = Script::run([&] {
        for (;;) {
            // A sleep of 0 waits for a key without limit. It is the point where the game idles and
            // control goes back to the test.
            platform::sleepFor(0);
            const std::string k = platform::inkey();
            if (k == "\r") return;
            typed += k;
        }
    });
    EXPECT_FALSE(s.ended());
    s.press("a");
    EXPECT_EQ(typed, "a") << "press runs the game through the key";
    s.type("bc");
    EXPECT_EQ(typed, "abc");
    s.press("\r");
    EXPECT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
    s.press("d");  // after the end nothing runs any more
    EXPECT_EQ(typed, "abc");
}

TEST(ScriptHarness, PausesTakeNoWallTimeAndKeysArriveWhenScheduled) {
    std::vector<double> wokeAt;
    Script s = Script::run([&] {
        // Holds the game at time 0 until the test has scheduled its keys. The modifier then ends
        // this wait and the timed sleeps begin.
        platform::sleepFor(0);
        for (int i = 0; i < 3; ++i) {
            // The game never reads x or y, so both stay in the buffer. The second sleep still
            // lasts until 20: it takes a newly arriving key to cut a sleep short, not one already
            // waiting. The third has no key left and runs its full 300 seconds, from 20 to 320.
            platform::sleepFor(300);
            wokeAt.push_back(core().host.monotonicSeconds());
        }
    });
    s.queueAfter(10.0, "x");
    // Both delays count from the same moment, virtual time 0, and not from each other: y arrives
    // at 20, not at 30.
    s.queueAfter(20.0, "y");
    s.pressModifier();
    ASSERT_TRUE(s.ended());
    // ASSERT, because the lines below index the vector and must not run if a wake-up is missing.
    ASSERT_EQ(wokeAt.size(), 3u);
    EXPECT_DOUBLE_EQ(wokeAt[0], 10.0);
    EXPECT_DOUBLE_EQ(wokeAt[1], 20.0);
    EXPECT_GT(wokeAt[2], 300.0) << "five minutes of virtual time";
}

TEST(ScriptHarness, AdvanceLetsTimePassWhileTheGameWaitsForAKey) {
    int polls = 0;
    Script s = Script::run([&] {
        while (platform::inkey().empty()) ++polls;
    });
    // By the time run returns the game has already polled and gone idle. Only polls after this
    // point would show that passing time wakes it.
    const int pollsBefore = polls;
    s.advance(1.0);
    EXPECT_DOUBLE_EQ(s.now(), 1.0);
    EXPECT_EQ(polls, pollsBefore) << "the polling game sleeps until a key, without waking";
    s.settle();
    EXPECT_DOUBLE_EQ(s.now(), 1.0) << "settling lets no time pass";
    EXPECT_FALSE(s.ended());
}

TEST(ScriptHarness, TheClockStartsAtTheChosenTimeOfDay) {
    float startedAt = 0;
    Script s = Script::run([&] { startedAt = platform::timerSeconds(); }, {.startTimeOfDay = 3600});
    // 3599.98 / 65543 is about 0.055 seconds a tick, so the next tick begins just past 3600 and
    // the timer still shows the start of this one.
    EXPECT_EQ(startedAt, 3599.98f) << "3600 s lies in the timer's tick 65543, begun at 3599.98";
}

TEST(ScriptHarness, EveryScriptStartsFromAFreshPlatform) {
    {
        // Leaves traces in the display mode, the random numbers and the keyboard, so the checks on
        // the fresh script cannot pass merely because nothing was ever changed.
        Script dirty = Script::run([] {
            platform::setScreenMode(13);
            platform::rnd();
            platform::sleepFor(0);
        });
        dirty.queue("a");
        dirty.queue("b");
        dirty.settle();
        ASSERT_TRUE(dirty.ended());
        // The first key ends the sleep, but the game never calls inkey, so both are still buffered
        // when it ends.
        ASSERT_EQ(core().keyboard.count, 2);
    }
    // The script is gone, its host is not: the core never refers to a host
    // that no longer exists (the sanitized build would catch the read).
    EXPECT_EQ(&core().host, static_cast<platform::Host*>(&test::currentHost()));
    EXPECT_DOUBLE_EQ(core().host.monotonicSeconds(), 0.0);
    // The game does nothing, so what the core holds afterwards is what start-up put there.
    Script fresh = Script::run([] {});
    EXPECT_EQ(core().keyboard.count, 0);
    EXPECT_EQ(core().keyboard.keyDowns, 0u);
    EXPECT_EQ(core().random.x, 327680u);
    EXPECT_EQ(core().display.mode, 0);
    EXPECT_EQ(core().display.cellChars[0], 0x20);
    EXPECT_EQ(core().display.cellAttributes[0], 7);
    EXPECT_EQ(core().fatalMessage, "");
}

struct Unwound {
    bool* flag;
    // Runs only if the game's stack is really unwound; a thread that was just abandoned would
    // leave the flag false.
    ~Unwound() { *flag = true; }
};

TEST(ScriptHarness, DestroyingTheScriptStopsAWaitingGame) {
    bool unwound = false, finished = false;
    {
        Script s = Script::run([&] {
            Unwound guard{&unwound};
            // No key ever comes. Stopping the game must leave this call by unwinding: if the wait
            // simply returned, the next line would set finished and fail the test.
            platform::sleepFor(0);
            finished = true;
        });
        EXPECT_FALSE(s.ended());
    }
    EXPECT_TRUE(unwound) << "the game thread unwound its stack";
    EXPECT_FALSE(finished);
}

TEST(ScriptHarness, AnUncaughtExceptionOnTheGameThreadFailsTheTest) {
    // This macro catches failures raised on the test's own thread only, so the harness has to
    // carry the game thread's exception over and report it there. The script lives and dies inside
    // the statement, so failures from its destructor count too, and exactly one is allowed.
    EXPECT_NONFATAL_FAILURE(
        {
            Script s = Script::run([] { throw std::runtime_error("the dungeon collapsed"); });
            EXPECT_TRUE(s.ended());
        },
        "the dungeon collapsed");
}

TEST(ScriptHarness, AGameThatNeverIdlesIsStoppedAndFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            Script s = Script::run([] {
                // Virtual time moves on with each sleep, but no wait here is for a key, so the
                // game never counts as idle.
                for (;;) platform::sleepFor(1);
            });
        },
        "neither waited for a key nor ended");
    EXPECT_NONFATAL_FAILURE(
        {
            Script s = Script::run([] {
                // Reads the clock without waiting at all, so the stop cannot depend on the game
                // entering a wait.
                for (;;) platform::timerSeconds();
            });
        },
        "neither waited for a key nor ended");
    EXPECT_NONFATAL_FAILURE(
        {
            Script s = Script::run([] {
                // Waits, but for zero seconds: virtual time stands still, and a limit on elapsed
                // time alone would never be reached.
                for (;;) platform::pumpEvents(0.0, platform::WaitKind::timed);
            });
        },
        "neither waited for a key nor ended");
}

TEST(ScriptHarness, ScriptsMoveWithoutLosingTheirGame) {
    std::string got;
    Script s = Script::run([&] {
        platform::sleepFor(0);
        got = platform::inkey();
    });
    // The game is waiting on its thread during the move. The key pressed through the new object
    // must still reach it.
    Script moved = std::move(s);
    moved.press("m");
    EXPECT_TRUE(moved.ended());
    EXPECT_EQ(got, "m");
    moved = Script::run([] { platform::sleepFor(0); });  // the old one is stopped first
    EXPECT_FALSE(moved.ended());
}

TEST(ScriptHarness, NewGameWaitsOnTheMapAndEscapeEndsIt) {
    Script s = Script::newGame();
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(core().display.mode, 10);
    // The game draws before it waits, so once it is idle at least one picture must have been
    // shown.
    EXPECT_GE(s.presents(), 1);
    s.press(key::escape);
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
}

TEST(ScriptHarness, FromRunsPrepareAfterStartUpOnTheGameThread) {
    // No display mode is -1; it would remain if prepare were never called.
    int modeSeenByPrepare = -1;
    Script s = Script::from(game::Next::drawStep, [&] {
        modeSeenByPrepare = core().display.mode;
        // Set before the step runs, and read back through the script once the game is waiting,
        // which shows that start-up does not run again and reset it.
        game::state.gold = 1234;
    });
    EXPECT_EQ(modeSeenByPrepare, 10) << "start-up has run first";
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(s.game().gold, 1234);
}

// ---- The virtual host on the test's own thread ----

TEST(VirtualHost, AnIdleWaitReturnsThrowsOrRefusesToParkAsChosen) {
    using WhenIdle = test::VirtualHost::WhenIdle;
    std::vector<platform::HostEvent> events;

    const auto returning = test::freshCore({.whenIdle = WhenIdle::returnAtOnce});
    platform::pumpEvents(5.0, platform::WaitKind::timed);
    EXPECT_DOUBLE_EQ(returning->now(), 5.0) << "a timed wait lets its time pass in every mode";
    // Asks the host directly for an endless wait with nothing scheduled. Only the chosen idle mode
    // can make it return.
    returning->waitEvents(platform::waitForever, platform::WaitKind::forKey, {}, events);
    EXPECT_TRUE(events.empty());
    EXPECT_DOUBLE_EQ(returning->now(), 5.0) << "an idle key wait returns with no time passed";

    const auto throwing = test::freshCore({.whenIdle = WhenIdle::throwIdle});
    EXPECT_THROW(platform::sleepFor(0), test::VirtualHost::Idle);

    // Parking hands over to the script's thread: from any other it would never end.
    const auto parking = test::freshCore({.whenIdle = WhenIdle::park});
    EXPECT_THROW(platform::sleepFor(0), std::logic_error);
}

TEST(VirtualHost, DeliversTheScheduleInOrderAndTheHooksSeeEveryPresentAndWait) {
    const auto host = test::freshCore({.refreshRate = 30.0});
    std::vector<double> presentedAt;
    int waits = 0;
    host->onPresent = [&](const platform::DisplayView& view, double time) {
        EXPECT_EQ(view.width, 720);
        presentedAt.push_back(time);
    };
    host->onWait = [&](double, platform::WaitKind) {
        // The first wait is answered at once by a key the hook types.
        if (waits++ == 0) host->keyAt(host->now(), "h");
    };
    host->keyAt(2.0, "b");
    // Scheduled after the b but due earlier: time decides the order, and only equal times keep the
    // order of the calls.
    host->keyAt(1.0, "a");
    host->keyAt(2.0, "c");  // after the b of the same moment
    host->quitAt(3.0);

    std::string typed;
    try {
        // Four passes draw, at 0, 1/30, 1 and 2, and their waits end with the h, the a, the b
        // together with the c, and the quit.
        for (;;) {
            platform::printText("*");
            platform::sleepFor(0);
            // Empties the buffer on each pass. The b and the c arrive at the same moment and are
            // both read before the next picture.
            for (std::string k; !(k = platform::inkey()).empty();) typed += k;
        }
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 0) << "the quit ends the program";
    }
    EXPECT_EQ(typed, "habc");
    EXPECT_DOUBLE_EQ(host->now(), 3.0);
    // Four keys, the hook's h among them, and the quit.
    EXPECT_EQ(host->delivered(), 5u);
    // The second picture waits for its refresh slot, a 30th of a second on.
    EXPECT_EQ(presentedAt, (std::vector<double>{0.0, 1.0 / 30.0, 1.0, 2.0}));
    EXPECT_EQ(host->presents(), 4);
}

// An entry point outside the list is a fault of the program, not a screen
// the player could reach: it stops at once, naming the loop and the value.
TEST(GameLoopDeathTest, AnImpossibleEntryPointIsAnInternalError) {
    // This style starts the test program anew for the dying statement instead of only forking,
    // which matters in a program whose other tests start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::freshCore();
    // The expected text is a regular expression, so the parentheses around 977 are escaped.
    EXPECT_DEATH(game::run(static_cast<game::Next>(977)),
                 "dusk-keepers: internal error: run was given the impossible entry point "
                 "Next\\(977\\)");
}

}  // namespace
