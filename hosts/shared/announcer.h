// What a listener hears, and when: every host that speaks (a voice) or
// announces (a screen reader's live region) says the same words at the same
// waits. At a wait for a key: the game's new words for what is only drawn,
// then the rows of text that changed since the last wait for a key, top to
// bottom, blank rows left out. A timed wait (the flames, the melt, the
// credits rolling) says only new words: an animation says what it is once,
// as it starts, and its frames do not flood the listener.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/seam/host.h"

namespace hosts {

class Announcer {
public:
    // What to say at this wait, in order; empty when nothing is new.
    std::vector<std::string> at(const platform::Reading& reading, platform::WaitKind kind);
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
