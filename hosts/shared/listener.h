// What a host that speaks does at its waits, whatever its voice (the
// desktop's speech server, the system's speech, a page's live region): says
// what the announcer finds new while speech is on, and answers the
// listener's two keys, which it takes out of the events so that the game
// never sees them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosts/shared/announcer.h"
#include "platform/seam/host.h"

namespace hosts {

// What the voice says now, each line an utterance of its own; what it was
// still saying stops first.
struct Said {
    std::vector<std::string> lines;
    bool speechTurned = false;  // speech was turned on or off: the host keeps the choice
};

class Listener {
public:
    explicit Listener(bool speaking) : speaking_(speaking) {}
    bool speaking() const { return speaking_; }

    // What to say at this wait: nothing while speech is off. The announcer
    // follows the screen all the same, so that speech turned on later does
    // not bring back rows long gone.
    // `secondsToWait`: as Announcer::at takes it.
    std::vector<std::string> at(const platform::Reading& reading, platform::WaitKind kind,
                                double secondsToWait = 0);

    // Takes the listener's keys out of events[first ..] and answers them in
    // order: the repeat key says the whole screen while speech is on, the
    // speech key says "Speech on." or "Speech off." as it turns speech on or
    // off. Off is quiet: the repeat key then says nothing either.
    Said takeKeys(std::vector<platform::HostEvent>& events, std::size_t first,
                  const platform::Reading& reading);

private:
    Announcer announcer_;
    bool speaking_;
};

}  // namespace hosts
