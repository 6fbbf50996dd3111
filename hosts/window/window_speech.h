// The window's voice: the desktop's speech server, in the voice, rate and
// language the player has set there (the game sets none of them). Opened at
// the first word, so that a game played without speech never connects.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hosts::window {

class Voice {
public:
    Voice();
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Says `lines`, one after another, after what is still being said. A
    // server that cannot be reached is named once on standard error, and
    // the voice stays quiet until tryAgain.
    void say(const std::vector<std::string>& lines);
    // Stops what is being said and what waits to be said: the player has
    // pressed a key, and the words that follow it are about where the game
    // is now, not about three screens ago.
    void stop();
    // Speech was turned on again: the next words try the server once more.
    void tryAgain();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
    bool gaveUp = false;
    bool toldWhy = false;

    bool connect();
    void lose(const std::string& why);
};

// The library's reason for a failed connection, as one short clause: its
// first sentence, without its "Error: " in front.
std::string reasonOfRefusal(const char* libraryReason);

}  // namespace hosts::window
