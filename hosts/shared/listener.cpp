/*
 * Filters what the announcer reports by one speech switch, and lets two keys act on that switch
 * and on the announcer. Both methods share the switch, so a key taken in takeKeys decides what the
 * next call of at returns.
 */
#include "hosts/shared/listener.h"

#include <algorithm>

#include "hosts/shared/listener_keys.h"

namespace hosts {

using platform::HostEvent;

std::vector<std::string> Listener::at(const platform::Reading& reading, platform::WaitKind kind,
                                      double secondsToWait) {
    std::vector<std::string> lines = announcer_.at(reading, kind, secondsToWait);
    if (!speaking_) lines.clear();
    return lines;
}

Said Listener::takeKeys(std::vector<HostEvent>& events, std::size_t first,
                        const platform::Reading& reading) {
    Said said;
    const auto isListenersKey = [](const HostEvent& event) {
        return event.kind == HostEvent::Kind::keyDown &&
               listenerKeyOf(event.keyString) != ListenerKey::none;
    };
    for (std::size_t i = first; i < events.size(); ++i) {
        if (!isListenersKey(events[i])) continue;
        if (listenerKeyOf(events[i].keyString) == ListenerKey::repeatScreen) {
            // Each answer replaces the one before: with speech off, the speech key and then the
            // repeat key leave just the screen's lines, with speechTurned still true.
            if (speaking_) said.lines = announcer_.whole(reading);
        } else {
            speaking_ = !speaking_;
            said.speechTurned = true;
            said.lines = {speaking_ ? "Speech on." : "Speech off."};
        }
    }
    // Removal waits until the loop is done, so its indices stay valid; events before `first` are
    // untouched.
    events.erase(std::remove_if(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
                                isListenersKey),
                 events.end());
    return said;
}

}  // namespace hosts
