// The one host of the tests, fuzzers and benchmarks: a virtual clock, an
// ordered schedule of key-downs and quits at chosen virtual moments, a hook at
// every presented frame and at every wait, and a choice of what a wait does
// when nothing scheduled can end it. Time passes only in waits, and at once.
//
//   test::VirtualHost& host = *test::freshCore();   // the core now shows on it
//   host.onPresent = [&](const platform::DisplayView&, double at) { ... };
//   host.keyAt(2.5, platform::key::right);
//
// A new kind of observation is a lambda on a hook, not a new host.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "hosts/shared/frame_painter.h"
#include "platform/seam/host.h"

namespace hosts::virtual_host {

class VirtualHost final : public platform::Host {
public:
    // What a wait does when nothing scheduled can end it: a key wait with no
    // key coming, or a timed wait without a deadline.
    enum class WhenIdle {
        returnAtOnce,  // returns with no event and no time passed
        throwIdle,     // throws Idle: the run stops there
        park,          // hands over to the script's thread until it resumes the game
    };

    struct Options {
        double startTimeOfDay = 43200.0;  // the time of day at virtual time 0: noon
        double refreshRate = 60.0;
        WhenIdle whenIdle = WhenIdle::throwIdle;
        // The time of day stays at startTimeOfDay while virtual time passes:
        // every reseed from the clock gives the same numbers.
        bool clockStandsStill = false;
        // Virtual seconds that every present takes (a slow machine, a large window).
        double presentSeconds = 0.0;
        // Virtual seconds by which a timed wait wakes after its deadline, as a
        // real host's timer in whole milliseconds does.
        double wakesLate = 0.0;
    };

    // Thrown by an idle wait under WhenIdle::throwIdle.
    struct Idle {};

    // Thrown from a call into the host when the game neither waits for a key
    // nor ends within a generous amount of virtual time or host calls.
    struct Runaway : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit VirtualHost(Options options);
    VirtualHost() : VirtualHost(Options{}) {}

    // ---- Hooks; run on the game's thread, set while the game is not running ----

    // Every presented picture and the virtual time it was presented at; a
    // hook that needs its pixels has the view write them (view.writeTo).
    std::function<void(const platform::DisplayView& view, double time)> onPresent;
    // The start of every wait, before anything is delivered. It may schedule
    // events for now (keyAt(now(), ...)): this very wait delivers them.
    std::function<void(double deadline, platform::WaitKind kind)> onWait;

    // ---- The host, as the game sees it ----
    double monotonicSeconds() override;
    // Reading the clock takes no time; the platform turns the time of day into
    // ticks of the system timer.
    double secondsSinceMidnight() override;
    void waitEvents(double deadline, platform::WaitKind kind, const platform::Reading& reading,
                    std::vector<platform::HostEvent>& events) override;
    void present(const platform::DisplayView& view) override;
    double refreshRate() override { return options_.refreshRate; }

    // ---- The schedule; events due at the same time keep the order given ----
    void schedule(double time, platform::HostEvent event);
    void keyAt(double time, std::string keyString);  // "" is a modifier alone (Shift)
    void quitAt(double time);
    // An idle wait first lets virtual time pass up to `time` (waking a timed
    // wait whose deadline comes before it).
    void allowTimeUntil(double time);

    double now() const { return now_; }
    int presents() const { return presents_; }
    // The last picture presented, in pixels: made when asked for, from the
    // display, which must not have changed since (the script asks while the
    // game waits, and a wait presents what was drawn before it).
    const platform::RgbFrame& lastFrame();
    std::uint64_t delivered() const { return delivered_; }  // events handed to the game so far
    // What the game read at its last key wait: the word it asked there, and
    // the display mode.
    const platform::Reading& readingAtKeyWait() const { return readingAtKeyWait_; }

    // ---- Parking: the script's thread and the game's take turns ----

    // Runs `body` as the game's thread; call once, from that new thread. Its
    // exit code, the ProgramEnd it throws, or what went wrong is kept.
    void runGameThread(const std::function<int()>& body);
    // Lets the game run until it is idle again or has ended.
    void resume();
    // Stops a game that is still running: its wait throws, its thread unwinds.
    void abort();
    bool ended() const { return ended_; }
    int exitCode() const { return exitCode_; }
    // What went wrong on the game's thread since the last call ("" if nothing).
    std::string takeFailure();

private:
    enum class Turn { script, game };
    struct Scheduled {
        double time;
        platform::HostEvent event;
    };

    void checkRunaway();
    bool deliverDue(std::vector<platform::HostEvent>& events);
    void idle(std::unique_lock<std::mutex>& lock);
    void park(std::unique_lock<std::mutex>& lock);

    Options options_;
    double now_ = 0.0;
    double idleUntil_ = 0.0;
    std::deque<Scheduled> scheduled_;  // ordered by time
    std::uint64_t delivered_ = 0;
    platform::Reading readingAtKeyWait_;
    std::vector<std::string> textAtKeyWait_;  // what readingAtKeyWait_ points to
    std::string descriptionAtKeyWait_;

    double runningSince_ = 0.0;
    std::uint64_t callsSinceIdle_ = 0;

    int presents_ = 0;
    // The pictures presented, in a frame of its own, as every host keeps
    // them: nothing of a view is kept after its present.
    hosts::FramePainter painter_;
    platform::RgbFrame lastFrame_;  // the last one's pixels, when last asked for
    int lastFrameOf_ = -1;          // the present they are of

    std::mutex mutex_;
    std::condition_variable turnChanged_;
    Turn turn_ = Turn::script;
    std::thread::id gameThread_;
    bool abortRequested_ = false;
    bool ended_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

// Puts the platform core on a new virtual host, as at program start, and
// returns it. The core keeps it alive until the next call, so the core never
// refers to a host that is gone.
std::shared_ptr<VirtualHost> freshCore(VirtualHost::Options options = {});

// An onWait hook: a player who presses Shift whenever the game waits for a
// key, for runs on the test's own thread that end at a key (the fatal-error
// screen).
std::function<void(double, platform::WaitKind)> answerEveryKeyWait(VirtualHost& host);

// The host the core is on since the last freshCore.
VirtualHost& currentHost();

}  // namespace hosts::virtual_host

// The tests, fuzzers and benchmarks speak of it as their own.
namespace test {
using hosts::virtual_host::answerEveryKeyWait;
using hosts::virtual_host::currentHost;
using hosts::virtual_host::freshCore;
using hosts::virtual_host::VirtualHost;
}  // namespace test
