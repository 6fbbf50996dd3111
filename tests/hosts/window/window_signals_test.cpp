// The stop signals' deadline: a run whose display no longer answers ends by
// itself half a second after the first stop signal, however many follow.
#include "hosts/window/window_signals.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace hosts::window {
namespace {

using Clock = std::chrono::steady_clock;

struct SignalAt {
    double seconds;  // after the first
    int number;
};

struct Ending {
    bool ended = false;  // within the test's patience
    bool onTime = true;  // every signal went out while the child surely lived
    double seconds = 0;  // from the first signal to the child's end
    int exitCode = -1;   // -1: ended otherwise (killed)
};

// A child that takes the stop signals and then blocks for good, as a game
// does whose display has stopped answering: only the deadline can end it.
// The parent sends `signals` and times the child's end by its side of a pipe
// closing; the clock starts before the first signal is sent, so a child
// that ends on time never looks early.
Ending stopABlockedChild(const std::vector<SignalAt>& signals) {
    int ready[2], alive[2];
    if (pipe(ready) != 0 || pipe(alive) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(alive[0]);
        SDL_Init(SDL_INIT_EVENTS);
        StopSignals stopSignals(SDL_RegisterEvents(1));
        const char byte = 1;
        [[maybe_unused]] ssize_t written = write(ready[1], &byte, 1);
        for (;;) pause();
    }
    close(ready[1]);
    close(alive[1]);
    char byte = 0;
    Ending ending;
    if (read(ready[0], &byte, 1) == 1) {
        const Clock::time_point first = Clock::now();
        for (const SignalAt& signal : signals) {
            std::this_thread::sleep_until(first + std::chrono::duration<double>(signal.seconds));
            kill(child, signal.number);
            // Past 0.45 s the child may have ended already, and a signal that
            // finds it gone tests nothing.
            ending.onTime =
                ending.onTime && std::chrono::duration<double>(Clock::now() - first).count() < 0.45;
        }
        pollfd end{alive[0], POLLIN, 0};
        ending.ended = poll(&end, 1, 5000) == 1;
        ending.seconds = std::chrono::duration<double>(Clock::now() - first).count();
    }
    if (!ending.ended) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) ending.exitCode = WEXITSTATUS(status);
    close(ready[0]);
    close(alive[0]);
    return ending;
}

TEST(WindowSignals, TheStopDeadlineEndsTheRunHalfASecondAfterTheFirstSignal) {
    struct Case {
        const char* name;
        std::vector<SignalAt> signals;
    };
    const Case cases[] = {
        {"SIGTERM alone", {{0, SIGTERM}}},
        {"SIGINT, then SIGTERM 0.3 s later", {{0, SIGINT}, {0.3, SIGTERM}}},
        {"SIGHUP, then SIGHUP twice more", {{0, SIGHUP}, {0.2, SIGHUP}, {0.35, SIGHUP}}},
    };
    // A busy machine only ever makes the end look later: the earliest of a
    // few tries is held to the deadline, and every try to its lower bound.
    constexpr double deadline = 0.5, slack = 0.2;
    for (const Case& c : cases) {
        double earliest = 1e9;
        for (int attempt = 0; attempt < 3 && earliest >= deadline + slack; ++attempt) {
            const Ending ending = stopABlockedChild(c.signals);
            ASSERT_TRUE(ending.ended) << c.name << ": still running 5 s after the first signal";
            EXPECT_EQ(ending.exitCode, 0) << c.name;
            EXPECT_GE(ending.seconds, deadline) << c.name << ": ended before the deadline";
            if (ending.onTime) earliest = std::min(earliest, ending.seconds);
        }
        EXPECT_LT(earliest, deadline + slack)
            << c.name << ": the run ended " << earliest << " s after the first signal, not "
            << deadline << " s";
    }
}

}  // namespace
}  // namespace hosts::window
