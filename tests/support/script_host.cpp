#include "tests/support/script_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/platform.h"

namespace test {

namespace {

// Thrown from a wait to unwind a game the test no longer wants; `reason` says
// why when it was stopped for running away.
struct AbortRun {
    std::string reason;
};

// A game under test idles within milliseconds of virtual time; these bounds
// only catch one that never waits for a key again.
constexpr double longestRun = 600.0;  // virtual seconds between two idles
constexpr std::uint64_t mostHostCalls = 5'000'000;
constexpr auto longestWallWait = std::chrono::seconds(120);

}  // namespace

ScriptHost::ScriptHost(double startTimeOfDay) : startTimeOfDay_(startTimeOfDay) {}

void ScriptHost::checkRunaway() {
    ++callsSinceResume_;
    const double limit = std::max(resumedAt_, idleUntil_) + longestRun;
    if (callsSinceResume_ > mostHostCalls || now_ > limit) {
        throw AbortRun{"the game neither waited for a key nor ended (virtual time " +
                       std::to_string(now_) + " s, " + std::to_string(callsSinceResume_) +
                       " host calls since the test last let it run)"};
    }
}

double ScriptHost::monotonicSeconds() {
    checkRunaway();
    return now_;
}

double ScriptHost::secondsSinceMidnight() {
    checkRunaway();
    return std::fmod(startTimeOfDay_ + now_, 86400.0);
}

void ScriptHost::present(const platform::DisplayView& view) {
    checkRunaway();
    ++presents_;
    view.writeTo(lastFrame_);  // into the same frame every time: no allocation per present
}

void ScriptHost::waitEvents(double deadline, platform::WaitKind kind,
                            std::vector<platform::HostEvent>& events) {
    std::unique_lock lock(mutex_);
    auto deliverDue = [&] {
        bool delivered = false;
        while (!scheduled_.empty() && scheduled_.front().time <= now_) {
            events.push_back(std::move(scheduled_.front().event));
            scheduled_.pop_front();
            delivered = true;
        }
        return delivered;
    };
    for (;;) {
        checkRunaway();
        if (deliverDue()) return;
        if (!scheduled_.empty() && scheduled_.front().time <= deadline) {
            now_ = std::max(now_, scheduled_.front().time);
            deliverDue();
            return;
        }
        if (kind == platform::WaitKind::timed && std::isfinite(deadline)) {
            now_ = std::max(now_, deadline);
            return;
        }
        // Nothing will happen until the test acts: the game is idle. If the
        // test let time pass, a key wait with a deadline wakes at it first.
        if (deadline > now_ && deadline <= idleUntil_) {
            now_ = deadline;
            return;
        }
        now_ = std::max(now_, idleUntil_);
        park(lock);
    }
}

void ScriptHost::park(std::unique_lock<std::mutex>& lock) {
    turn_ = Turn::test;
    turnChanged_.notify_all();
    turnChanged_.wait(lock, [&] { return turn_ == Turn::game || abortRequested_; });
    if (abortRequested_) throw AbortRun{};
}

void ScriptHost::runGameThread(const std::function<int()>& body) {
    bool start = false;
    {
        std::unique_lock lock(mutex_);
        turnChanged_.wait(lock, [&] { return turn_ == Turn::game || abortRequested_; });
        start = !abortRequested_;
    }
    int code = -1;
    std::string failure;
    if (start) {
        try {
            code = body();
        } catch (const platform::ProgramEnd& end) {
            code = end.exitCode;
        } catch (const AbortRun& abort) {
            failure = abort.reason;
        } catch (const std::exception& error) {
            failure = std::string("uncaught exception on the game thread: ") + error.what();
        } catch (...) {
            failure = "uncaught exception of unknown type on the game thread";
        }
    }
    std::unique_lock lock(mutex_);
    ended_ = true;
    exitCode_ = code;
    failure_ += failure;
    turn_ = Turn::test;
    turnChanged_.notify_all();
}

void ScriptHost::resume() {
    std::unique_lock lock(mutex_);
    if (ended_) return;
    resumedAt_ = now_;
    callsSinceResume_ = 0;
    turn_ = Turn::game;
    turnChanged_.notify_all();
    if (!turnChanged_.wait_for(lock, longestWallWait, [&] { return turn_ == Turn::test; })) {
        // The game thread spins without ever calling the host: it cannot be
        // stopped, and the test cannot safely go on beside it.
        std::fputs("script host: the game ran for two minutes without waiting or ending\n", stderr);
        std::fflush(stderr);
        std::_Exit(124);
    }
}

void ScriptHost::abort() {
    std::unique_lock lock(mutex_);
    if (ended_) return;
    abortRequested_ = true;
    turn_ = Turn::game;
    turnChanged_.notify_all();
    turnChanged_.wait(lock, [&] { return ended_; });
}

void ScriptHost::schedule(double atTime, platform::HostEvent event) {
    std::unique_lock lock(mutex_);
    // After every event already due at that time: keys keep the order typed.
    auto place = std::upper_bound(scheduled_.begin(), scheduled_.end(), atTime,
                                  [](double t, const Scheduled& s) { return t < s.time; });
    scheduled_.insert(place, Scheduled{atTime, std::move(event)});
}

void ScriptHost::allowTimeUntil(double time) {
    std::unique_lock lock(mutex_);
    idleUntil_ = std::max(idleUntil_, time);
}

std::string ScriptHost::takeFailure() {
    std::unique_lock lock(mutex_);
    return std::exchange(failure_, std::string());
}

}  // namespace test
