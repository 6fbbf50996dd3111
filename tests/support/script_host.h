// The scripted host: the game runs on its own thread against a virtual clock,
// and the test thread takes its turn whenever the game is idle (waiting for a
// key with nothing scheduled) or has ended. The two never run at once, so the
// test may read and change every part of the platform and game state then.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host.h"

namespace test {

class ScriptHost final : public platform::Host {
public:
    explicit ScriptHost(double startTimeOfDay = 43200.0);

    // ---- The host, as the game thread sees it ----
    double monotonicSeconds() override;
    // Reading the clock takes no time; a loop that waits by reading it sleeps
    // in the platform until the next tick of the timer.
    double secondsSinceMidnight() override;
    void waitEvents(double deadline, platform::WaitKind kind,
                    std::vector<platform::HostEvent>& events) override;
    void present(const platform::DisplayView& view) override;
    double refreshRate() override { return 60.0; }

    // ---- The test thread's side; only while the game is idle or ended ----

    // Runs `body` as the game thread; call once, from the new thread.
    void runGameThread(const std::function<int()>& body);
    // Lets the game run until it is idle again or has ended. A game that
    // neither idles nor ends within a generous amount of virtual time is
    // stopped and reported through takeFailure().
    void resume();
    // Stops a game that is still running: its wait throws, the thread unwinds.
    void abort();

    void schedule(double atTime, platform::HostEvent event);
    // A key wait may let virtual time pass up to `time` before the game idles.
    void allowTimeUntil(double time);

    double now() const { return now_; }
    int presents() const { return presents_; }
    const platform::RgbFrame& lastFrame() const { return lastFrame_; }
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }
    // What went wrong on the game thread since the last call ("" if nothing).
    std::string takeFailure();

private:
    enum class Turn { test, game };
    struct Scheduled {
        double time;
        platform::HostEvent event;
    };

    void park(std::unique_lock<std::mutex>& lock);  // game side: hand over and wait
    void checkRunaway();

    std::mutex mutex_;
    std::condition_variable turnChanged_;
    Turn turn_ = Turn::test;
    bool abortRequested_ = false;

    double startTimeOfDay_;
    double now_ = 0.0;
    double idleUntil_ = 0.0;
    std::deque<Scheduled> scheduled_;  // ordered by time

    double resumedAt_ = 0.0;
    std::uint64_t callsSinceResume_ = 0;

    int presents_ = 0;
    platform::RgbFrame lastFrame_;

    bool ended_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

}  // namespace test
