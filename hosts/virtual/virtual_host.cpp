/*
 * Runs the game against a virtual clock and a time-ordered schedule of events. A wait delivers
 * what is due or moves the clock to the next event or deadline; when neither can end it,
 * options_.whenIdle decides. With parking, the script's thread and the game's thread alternate
 * through turn_, guarded by mutex_ and signalled by turnChanged_: resume hands the turn over, and
 * a parked wait or the game's end hands it back. Calls into the host also count towards a limit
 * that stops a game that never comes to rest.
 */
#include "hosts/virtual/virtual_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/program_end.h"

namespace hosts::virtual_host {

namespace {

// Thrown from a parked wait when the script stops a game it no longer wants.
struct AbortRun {};

// A game under test idles within milliseconds of virtual time; these bounds
// only catch one that never waits for a key again.
constexpr double longestRun = 600.0;  // virtual seconds between two idles
constexpr std::uint64_t mostHostCalls = 5'000'000;
// Real time, for a game that makes no host call at all and so never reaches checkRunaway.
constexpr auto longestWallWait = std::chrono::seconds(120);

}  // namespace

VirtualHost::VirtualHost(Options options) : options_(options) {}

void VirtualHost::checkRunaway() {
    ++callsSinceIdle_;
    // Time the script allowed does not count against the game: last given an event at 10 and
    // allowed to idle until 50, it may run to 650.
    const double limit = std::max(runningSince_, idleUntil_) + longestRun;
    if (callsSinceIdle_ > mostHostCalls || now_ > limit) {
        throw Runaway("the game neither waited for a key nor ended (virtual time " +
                      std::to_string(now_) + " s, " + std::to_string(callsSinceIdle_) +
                      " host calls since it last idled or got a key)");
    }
}

double VirtualHost::monotonicSeconds() {
    checkRunaway();
    return now_;
}

double VirtualHost::secondsSinceMidnight() {
    checkRunaway();
    if (options_.clockStandsStill) return options_.startTimeOfDay;
    return std::fmod(options_.startTimeOfDay + now_, platform::secondsPerDay);
}

void VirtualHost::present(const platform::DisplayView& view) {
    checkRunaway();
    ++presents_;
    painter_.take(view);
    // The hook gets the moment before this present's own cost: with presentSeconds 0.01 at time
    // 2.0 it sees 2.0, and the game goes on at 2.01.
    if (onPresent) onPresent(view, now_);
    now_ += options_.presentSeconds;
}

const platform::RgbFrame& VirtualHost::lastFrame() {
    if (presents_ == 0) throw std::logic_error("no picture was presented");
    // The pixels are copied once per present, however often they are asked for; the returned
    // reference shows the newer picture after a later present and call.
    if (lastFrameOf_ != presents_) {
        const std::uint32_t* pixels = painter_.frame();
        lastFrame_.width = painter_.width();
        lastFrame_.height = painter_.height();
        lastFrame_.pixels.assign(
            pixels, pixels + static_cast<std::ptrdiff_t>(painter_.width()) * painter_.height());
        lastFrameOf_ = presents_;
    }
    return lastFrame_;
}

// Moves the events due by now_ into `events`, in schedule order, and restarts the runaway count if
// there were any. The caller holds mutex_.
bool VirtualHost::deliverDue(std::vector<platform::HostEvent>& events) {
    bool any = false;
    while (!scheduled_.empty() && scheduled_.front().time <= now_) {
        events.push_back(std::move(scheduled_.front().event));
        scheduled_.pop_front();
        ++delivered_;
        any = true;
    }
    if (any) {
        runningSince_ = now_;
        callsSinceIdle_ = 0;
    }
    return any;
}

void VirtualHost::waitEvents(double deadline, platform::WaitKind kind,
                             const platform::Reading& reading,
                             std::vector<platform::HostEvent>& events) {
    if (kind == platform::WaitKind::forKey) {
        // Kept as the host's own copy: the platform's text and words are
        // valid only during the wait.
        textAtKeyWait_ =
            reading.textRows != nullptr ? *reading.textRows : std::vector<std::string>{};
        descriptionAtKeyWait_ = reading.description;
        readingAtKeyWait_ = reading;
        // The copied reading still points at the platform's rows, so it is turned to the host's
        // copy, which is an empty list when there were none.
        readingAtKeyWait_.textRows = &textAtKeyWait_;
        readingAtKeyWait_.description = descriptionAtKeyWait_;
    }
    // Outside the lock: the hook may schedule keys.
    if (onWait) onWait(deadline, kind);
    std::unique_lock lock(mutex_);
    for (;;) {
        checkRunaway();
        if (deliverDue(events)) return;
        // An event wins over a deadline at the same moment. With an event at 3 and a deadline of
        // 5, the clock stops at 3 and the wait returns that event.
        if (!scheduled_.empty() && scheduled_.front().time <= deadline) {
            now_ = std::max(now_, scheduled_.front().time);
            deliverDue(events);
            return;
        }
        if (kind == platform::WaitKind::timed && std::isfinite(deadline)) {
            // A wait whose deadline has come already only looks, and is never late.
            if (deadline > now_) now_ = deadline + options_.wakesLate;
            return;
        }
        // Nothing scheduled ends this wait. If the test let time pass, a key
        // wait with a deadline wakes at it first.
        if (deadline > now_ && deadline <= idleUntil_) {
            now_ = deadline;
            return;
        }
        // The allowed time is used up before idling. After a park the loop starts over, so keys
        // the script scheduled meanwhile are found, and with none it parks again.
        now_ = std::max(now_, idleUntil_);
        idle(lock);
        if (options_.whenIdle == WhenIdle::returnAtOnce) return;
    }
}

void VirtualHost::idle(std::unique_lock<std::mutex>& lock) {
    switch (options_.whenIdle) {
        case WhenIdle::returnAtOnce: return;
        case WhenIdle::throwIdle: throw Idle{};
        case WhenIdle::park: park(lock); return;
    }
}

// Gives the turn to the script and sleeps; the wait releases mutex_, which lets the script
// schedule events. An abort leaves by exception, to unwind the game's stack as far as
// runGameThread.
void VirtualHost::park(std::unique_lock<std::mutex>& lock) {
    if (std::this_thread::get_id() != gameThread_)
        throw std::logic_error("a parking wait outside the game's thread: it would never end");
    turn_ = Turn::script;
    turnChanged_.notify_all();
    turnChanged_.wait(lock, [&] { return turn_ == Turn::game || abortRequested_; });
    if (abortRequested_) throw AbortRun{};
}

void VirtualHost::runGameThread(const std::function<int()>& body) {
    bool start = false;
    {
        std::unique_lock lock(mutex_);
        gameThread_ = std::this_thread::get_id();
        // The body does not start before the first resume; an abort that comes first skips it
        // altogether.
        turnChanged_.wait(lock, [&] { return turn_ == Turn::game || abortRequested_; });
        start = !abortRequested_;
    }
    // Stays -1 when the run is aborted, skipped or fails, as only a return or a ProgramEnd carries
    // a code.
    int code = -1;
    std::string failure;
    if (start) {
        try {
            code = body();
        } catch (const platform::ProgramEnd& end) {
            code = end.exitCode;
        } catch (const AbortRun&) {
        } catch (const Idle&) {
            failure = "a wait threw Idle on the game's thread";
        } catch (const std::exception& error) {
            failure = error.what();
            if (dynamic_cast<const Runaway*>(&error) == nullptr)
                failure = "uncaught exception on the game thread: " + failure;
        } catch (...) {
            failure = "uncaught exception of unknown type on the game thread";
        }
    }
    std::unique_lock lock(mutex_);
    // The end and the handover are set under one lock, so a script woken in resume already sees
    // ended_, the exit code and the failure.
    ended_ = true;
    exitCode_ = code;
    failure_ += failure;
    turn_ = Turn::script;
    turnChanged_.notify_all();
}

void VirtualHost::resume() {
    std::unique_lock lock(mutex_);
    if (ended_) return;
    // Each resume gives the game a fresh allowance of virtual time and host calls.
    runningSince_ = now_;
    callsSinceIdle_ = 0;
    turn_ = Turn::game;
    turnChanged_.notify_all();
    if (!turnChanged_.wait_for(lock, longestWallWait, [&] { return turn_ == Turn::script; })) {
        // The game thread spins without ever calling the host: it cannot be
        // stopped, and the test cannot safely go on beside it.
        std::fputs("virtual host: the game ran for two minutes without waiting or ending\n",
                   stderr);
        // _Exit runs no destructors or exit handlers, so the message is flushed by hand.
        std::fflush(stderr);
        std::_Exit(124);
    }
}

void VirtualHost::abort() {
    std::unique_lock lock(mutex_);
    if (ended_) return;
    abortRequested_ = true;
    turn_ = Turn::game;
    turnChanged_.notify_all();
    // Returns once runGameThread has recorded the end, when the game's stack has already unwound.
    turnChanged_.wait(lock, [&] { return ended_; });
}

void VirtualHost::schedule(double time, platform::HostEvent event) {
    std::unique_lock lock(mutex_);
    // After every event already due at that time: keys keep the order typed.
    auto place = std::upper_bound(scheduled_.begin(), scheduled_.end(), time,
                                  [](double t, const Scheduled& s) { return t < s.time; });
    // Among times 1, 2, 2 and 3, a new 2 goes just before the 3. A time already past is delivered
    // by the next wait.
    scheduled_.insert(place, Scheduled{time, std::move(event)});
}

void VirtualHost::keyAt(double time, std::string keyString) {
    schedule(time, {platform::HostEvent::Kind::keyDown, std::move(keyString)});
}

void VirtualHost::quitAt(double time) {
    schedule(time, {platform::HostEvent::Kind::quit, {}});
}

void VirtualHost::allowTimeUntil(double time) {
    std::unique_lock lock(mutex_);
    // An earlier time never takes back what was allowed: 5 and then 3 leaves 5.
    idleUntil_ = std::max(idleUntil_, time);
}

std::string VirtualHost::takeFailure() {
    std::unique_lock lock(mutex_);
    // Leaves the stored text empty, so a failure is reported once.
    return std::exchange(failure_, std::string());
}

namespace {

std::shared_ptr<VirtualHost>& hostOfTheCore() {
    static std::shared_ptr<VirtualHost> host;
    return host;
}

}  // namespace

std::shared_ptr<VirtualHost> freshCore(VirtualHost::Options options) {
    auto host = std::make_shared<VirtualHost>(options);
    platform::startRun(*host);
    hostOfTheCore() = host;  // the one before is let go only now that the core has left it
    return host;
}

// The hook runs before the wait takes the lock and looks at the schedule, so a key set for now
// ends that same wait. It holds `host` by reference and must not outlive it.
std::function<void(double, platform::WaitKind)> answerEveryKeyWait(VirtualHost& host) {
    return [&host](double, platform::WaitKind kind) {
        if (kind == platform::WaitKind::forKey) host.keyAt(host.now(), {});
    };
}

// The reference is good until the next freshCore, unless the caller also holds the shared pointer.
VirtualHost& currentHost() {
    if (!hostOfTheCore()) throw std::logic_error("no virtual host yet: call freshCore first");
    return *hostOfTheCore();
}

}  // namespace hosts::virtual_host
