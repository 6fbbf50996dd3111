#include "tests/support/script.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

namespace test {

struct Script::Session {
    explicit Session(double startTimeOfDay) : host(startTimeOfDay) {}
    ScriptHost host;
    std::thread gameThread;
};

Script::Script(std::unique_ptr<Session> session) : session_(std::move(session)) {}
Script::Script(Script&&) noexcept = default;

Script& Script::operator=(Script&& other) noexcept {
    if (this != &other) {
        stop();
        session_ = std::move(other.session_);
    }
    return *this;
}

Script::~Script() {
    stop();
}

void Script::stop() {
    if (!session_) return;
    session_->host.abort();
    if (session_->gameThread.joinable()) session_->gameThread.join();
    // Nothing may reach a host that no longer exists.
    if (platform::core().host == &session_->host) platform::core().host = nullptr;
    session_.reset();
}

Script Script::start(std::function<int()> body, Options options) {
    auto session = std::make_unique<Session>(options.startTimeOfDay);
    platform::resetCore(&session->host);
    ScriptHost* host = &session->host;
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
    const std::string failure = session_->host.takeFailure();
    if (!failure.empty()) ADD_FAILURE() << failure;
}

void Script::settle() {
    session_->host.resume();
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
    session_->host.schedule(now() + seconds,
                            {platform::HostEvent::Kind::keyDown, std::string(keyString)});
}

void Script::queueModifierAfter(double seconds) {
    session_->host.schedule(now() + seconds, {platform::HostEvent::Kind::keyDown, {}});
}

void Script::queueQuitAfter(double seconds) {
    session_->host.schedule(now() + seconds, {platform::HostEvent::Kind::quit, {}});
}

void Script::advance(double seconds) {
    session_->host.allowTimeUntil(now() + seconds);
    settle();
}

bool Script::ended() const {
    return session_->host.ended();
}
int Script::exitCode() const {
    return session_->host.exitCode();
}
double Script::now() const {
    return session_->host.now();
}
int Script::presents() const {
    return session_->host.presents();
}
const platform::RgbFrame& Script::lastFrame() const {
    return session_->host.lastFrame();
}
platform::Core& Script::core() {
    return platform::core();
}
ScriptHost& Script::host() {
    return session_->host;
}

}  // namespace test
