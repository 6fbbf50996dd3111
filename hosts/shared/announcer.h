// What a listener hears, and when: every host that speaks (a voice) or
// announces (a screen reader's live region) says the same words at the same
// waits. At a wait for a key: the game's new words for what is only drawn,
// then the rows of text that changed since the last wait for a key, top to
// bottom, blank rows left out. A timed wait (the flames, the melt, the
// credits rolling) says only new words: an animation says what it is once,
// as it starts, and its frames do not flood the listener. A pause held for
// reading (a second of "3 Damage" or "Gold was found", which a key cuts
// short) is no frame: it says the changed rows too, since they are gone by
// the next wait for a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/host.h"

namespace hosts {

class Announcer {
public:
    // The shortest timed wait that is a pause for reading, in seconds; an
    // animation's frames are shorter.
    static constexpr double readingPause = 0.5;

    // What to say at this wait, in order; empty when nothing is new.
    // `secondsToWait` is how long a timed wait lasts from now.
    std::vector<std::string> at(const platform::Reading& reading, platform::WaitKind kind,
                                double secondsToWait = 0);
    // The whole screen and its words, for the key that says it again.
    std::vector<std::string> whole(const platform::Reading& reading) const;

private:
    std::vector<std::string> rowsSaid_;  // the text of the last wait for a key
    std::uint64_t wordsSaid_ = 0;        // the description's count when last said
};

// A row as it is said: a run of four or more of the same sign that is not a
// letter or digit (a wall of '#', a box's '═') is said once, and blanks
// around the rest are folded, so a listener hears the words, not the drawing.
std::string spokenRow(std::string_view row);

}  // namespace hosts
