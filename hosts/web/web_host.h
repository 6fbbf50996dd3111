// The game's browser page: the host of every run the page plays.
#pragma once

namespace hosts::web {

class Session {
public:
    Session();  // makes the page the platform's host
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays one game after another on the page, each on a platform as at
    // start, with the end line between them until a key is pressed: never
    // returns.
    int play(int (*game)());
};

}  // namespace hosts::web
