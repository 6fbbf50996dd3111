/*
 * Drives a game on its own thread from the test's thread. Script::start makes a fresh core and a
 * parking host, starts the thread and lets it run to its first idle. After that, keys, quits and
 * allowed time are put into the host first, and settle then hands the turn to the game and blocks
 * until it idles or ends. Failures from the game's thread are reported on the test's thread.
 */
#include "tests/support/script.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

namespace test {

struct Script::Session {
    std::shared_ptr<VirtualHost> host;
    std::thread gameThread;
};

Script::Script(std::unique_ptr<Session> session) : session_(std::move(session)) {}
// Defaulted here because unique_ptr needs the complete Session to destroy one.
Script::Script(Script&&) noexcept = default;

Script& Script::operator=(Script&& other) noexcept {
    // Without this check a self-assignment would stop the game and lose the session.
    if (this != &other) {
        stop();
        session_ = std::move(other.session_);
    }
    return *this;
}

Script::~Script() {
    stop();
}

// The thread uses a bare pointer to the host, so it must be joined before the session lets go of
// it. A moved-from Script has no session and nothing to stop.
void Script::stop() {
    if (!session_) return;
    session_->host->abort();
    if (session_->gameThread.joinable()) session_->gameThread.join();
    session_.reset();
}

Script Script::start(std::function<int()> body, Options options) {
    auto session = std::make_unique<Session>();
    session->host = freshCore({.startTimeOfDay = options.startTimeOfDay,
                               .refreshRate = options.refreshRate,
                               .whenIdle = VirtualHost::WhenIdle::park});
    VirtualHost* host = session->host.get();
    // The new thread waits in runGameThread for its turn, so body starts only at the settle below.
    session->gameThread =
        std::thread([host, body = std::move(body)] { host->runGameThread(body); });
    Script script(std::move(session));
    script.settle();
    return script;
}

Script Script::run(std::function<void()> body) {
    return run(std::move(body), Options{});
}

Script Script::run(std::function<void()> body, Options options) {
    return start(
        [body = std::move(body)] {
            body();
            return 0;
        },
        options);
}

void Script::reportFailures() {
    // Taking the failure clears it, so it is reported once.
    const std::string failure = session_->host->takeFailure();
    if (!failure.empty()) ADD_FAILURE() << failure;
}

void Script::settle() {
    session_->host->resume();
    reportFailures();
}

void Script::press(std::string_view keyString) {
    queue(keyString);
    settle();
}

void Script::pressModifier() {
    queueModifierAfter(0.0);
    settle();
}

void Script::type(std::string_view characters) {
    // Each character gets its own run to idle, unlike keys typed ahead with queue.
    for (char ch : characters) press(std::string_view(&ch, 1));
}

void Script::quit() {
    queueQuitAfter(0.0);
    settle();
}

void Script::queue(std::string_view keyString) {
    queueAfter(0.0, keyString);
}

void Script::queueAfter(double seconds, std::string_view keyString) {
    session_->host->keyAt(now() + seconds, std::string(keyString));
}

void Script::queueModifierAfter(double seconds) {
    session_->host->keyAt(now() + seconds, {});
}

void Script::queueQuitAfter(double seconds) {
    session_->host->quitAt(now() + seconds);
}

void Script::advance(double seconds) {
    // Must come before settle: from moment 2, advance(3) lets key waits run up to moment 5.
    session_->host->allowTimeUntil(now() + seconds);
    settle();
}

bool Script::ended() const {
    return session_->host->ended();
}
int Script::exitCode() const {
    return session_->host->exitCode();
}
double Script::now() const {
    return session_->host->now();
}
int Script::presents() const {
    return session_->host->presents();
}
const platform::RgbFrame& Script::lastFrame() const {
    return session_->host->lastFrame();
}
platform::Core& Script::core() {
    return platform::core();
}
VirtualHost& Script::host() {
    return *session_->host;
}

}  // namespace test
