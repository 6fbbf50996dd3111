// A player's session against the real game code: keys typed at virtual
// moments, time that passes without wall time, and every cell, pixel and game
// value readable between keys.
//
//   Script s = Script::newGame();      // start-up, then the map waits for a key
//   s.press(platform::key::right);     // the hero steps; the game runs until idle
//   EXPECT_EQ(s.game().playerCol, 32);
//
// The game runs on its own thread; the test only looks while the game is idle
// (waiting for a key with nothing scheduled) or has ended, so they never race.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/game_state.h"
#include "game/next.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/keys.h"

namespace test {

class Script {
public:
    struct Options {
        double startTimeOfDay = 43200.0;  // the clock reads noon when the run begins
        double refreshRate = 60.0;
    };

    // runGame() from start-up, until the game first idles or ends.
    static Script newGame();
    static Script newGame(Options options);
    // startUp(), then `prepare` on the game thread (to set up a fixture), then
    // the chain of screens from `entry`.
    static Script from(game::Next entry, std::function<void()> prepare = {});
    static Script from(game::Next entry, std::function<void()> prepare, Options options);
    // Any code under the scripted host, for the platform's own tests.
    static Script run(std::function<void()> body);
    static Script run(std::function<void()> body, Options options);

    Script(Script&&) noexcept;
    Script& operator=(Script&&) noexcept;
    ~Script();  // stops a game that is still running and joins its thread

    // ---- Keys and time; each of these but queue* runs the game until idle ----
    void press(std::string_view keyString);  // a key-down now
    void pressModifier();                    // a key-down without key string (Shift alone)
    void type(std::string_view characters);  // press() each character; Enter is "\r"
    void quit();                             // the window is closed now
    void queue(std::string_view keyString);  // a key-down now, without running: typed ahead
    // A key-down `seconds` of virtual time from now, delivered when the game's
    // clock gets there (during a pause, or while it waits for a key).
    void queueAfter(double seconds, std::string_view keyString);
    void queueModifierAfter(double seconds);
    void queueQuitAfter(double seconds);
    void advance(double seconds);  // lets virtual time pass without keys
    // Runs until the game idles or ends. A game that goes ten virtual minutes
    // (or five million host calls) without either is stopped: the test fails.
    void settle();

    // ---- What the game has done ----
    bool ended() const;
    int exitCode() const;  // valid once ended()
    double now() const;    // virtual seconds since the run began
    int presents() const;
    const platform::RgbFrame& lastFrame() const;
    game::GameState& game();
    platform::Core& core();
    // The virtual host the game runs on: its hooks may be set while the game is idle.
    VirtualHost& host();

private:
    struct Session;
    explicit Script(std::unique_ptr<Session> session);
    static Script start(std::function<int()> body, Options options);
    void reportFailures();
    void stop();

    std::unique_ptr<Session> session_;
};

}  // namespace test
