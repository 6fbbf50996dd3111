// The words of one moment of the game go to the voice as one message: the
// surroundings said at a frame's wait and the rows said at the wait for a
// key that follows a few milliseconds later. Sent apart, the second reaches
// a speech module still busy with the first, and many modules then drop it.
#pragma once

#include <string>
#include <vector>

#include "platform/seam/host.h"

namespace hosts::window {

class SpeechGathering {
public:
    // How long words are held for more to come; a frame is shorter.
    static constexpr double moment = 0.1;

    // Keeps `lines`, said at `now`, behind those kept before.
    void add(const std::vector<std::string>& lines, double now);

    // Everything kept, to be said now, when the game is about to wait for a
    // key or for a moment or longer, or the first line kept has waited a
    // moment; nothing otherwise (an animation's next frame follows soon).
    std::vector<std::string> due(platform::WaitKind kind, double secondsToWait, double now);

    // A key silences the voice: what was kept is not said either.
    void clear() { kept.clear(); }

private:
    std::vector<std::string> kept;
    double keptSince = 0;
};

}  // namespace hosts::window
