// What the page gives a player who does not see the picture, or sees it
// poorly: the screen's text in a mirror of 25 rows that a screen reader moves
// through line by line, a polite live region holding the last announcement
// (the words every host says at the same waits), the listener's two keys,
// and the high-contrast look, with the player's settings kept in the page's
// local storage. The page's side is in page.js; nothing here runs between
// waits, so a page that waits for a key still does no work.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosts/shared/listener.h"
#include "hosts/shared/settings.h"
#include "platform/seam/host.h"

namespace hosts::web {

class PageReader {
public:
    // A new run: what was said forgotten, and the settings (read from the
    // page's local storage at the first run's first wait) applied to it: the
    // look and whether the listener speaks.
    void startRun();
    // At every wait (a timed one `secondsToWait` long), the first of all
    // reading the settings first: at a wait for a key
    // the mirror's rows that changed; what the listener says, when announcing
    // is on, into the live region, after what was said since the game last
    // took a key (the words an animation said as it began stay before the
    // rows it ends on).
    void at(const platform::Reading& reading, platform::WaitKind kind, double secondsToWait);
    // The game took keys: the next announcement starts the live region anew.
    void keysTaken() { appending_ = false; }
    // Takes the listener's keys out of events[first ..], which the game
    // never sees, and answers them into the live region.
    void takeListenerKeys(std::vector<platform::HostEvent>& events, std::size_t first,
                          const platform::Reading& reading);
    // The look the page's control asked for since the last call, applied and
    // saved; true when it changed, and the picture must be shown again.
    bool takeLookChange();

private:
    void loadSettings();
    void applySettings();
    void announce(const std::vector<std::string>& words, bool after);
    void save() const;

    hosts::Listener listener_{true};
    std::vector<std::string> mirrored_;  // what the mirror's rows hold
    std::string changes_;                // the rows a wait changes, for the page
    // Announcing is on unless the player turned it off: a screen reader,
    // which alone hears the live region, is already the player's choice.
    hosts::Settings settings_{.speech = true, .highContrast = false};
    bool loaded_ = false;
    bool appending_ = false;  // the live region holds words since the last key
};

}  // namespace hosts::web
