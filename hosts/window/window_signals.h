// The signals that end a run from outside: SIGINT (Ctrl+C), SIGTERM (the
// session ends, kill) and SIGHUP (the terminal was closed). Each ends the
// game the way closing its window does. The game keeps no files, so when that
// way is blocked (the X server does not answer: stopped, or a frozen remote
// connection) the run ends a moment later without it.
#pragma once

#include <SDL.h>

#include <thread>

namespace hosts::window {

class StopSignals {
public:
    // Takes over the three signals: each marks the stop and posts an event
    // of `wakeEventType` into the window's event queue.
    explicit StopSignals(Uint32 wakeEventType);
    // Gives the signals back their default actions.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A stop signal has come.
    static bool requested();

private:
    std::thread watcher;
};

}  // namespace hosts::window
