// The Windows program's voice: SAPI's, through COM, with the voice and the
// rate the player chose in Windows. Made the first time something is to be
// said, so a game played without speech never starts COM at all.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hosts/shared/listener.h"
#include "hosts/shared/settings_text.h"
#include "platform/seam/host.h"

struct ISpVoice;

namespace hosts::win32 {

class Speech {
public:
    Speech() = default;
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    // Says `lines` one after another and returns at once; whatever is still
    // being said is cut off. When Windows has no voice, one warning line says
    // why, the first time, and nothing is said from then on.
    void say(const std::vector<std::string>& lines);

private:
    bool haveVoice();

    ISpVoice* voice_ = nullptr;
    bool tried_ = false;
    bool startedCom_ = false;
};

// The listener's part of the window: what hosts::Listener finds to say,
// said by the voice, and the speech key's choice kept in the settings. The
// words of a wait that ends at once (the game only looking for a key on its
// way to the next wait) are held back until the window sleeps, so that one
// screen's words are one utterance, not two, the second cutting the first
// off; when a key has already come, they are dropped unsaid, as a new
// utterance would have cut them off at once.
class SpokenScreen {
public:
    // Speech on from the start, or not; the settings to keep the speech
    // key's choice in, in `settingsFile` (none: not kept).
    SpokenScreen(bool speaking, const hosts::Settings& settings, std::u16string settingsFile);

    // At the start of each wait, `secondsLeft` before its deadline.
    void heard(const platform::Reading& reading, platform::WaitKind kind, double secondsLeft);
    // Takes the listener's keys out of events[first ..] and answers them.
    void takeKeys(std::vector<platform::HostEvent>& events, std::size_t first,
                  const platform::Reading& reading);
    // The window goes to sleep: what is held back is said now.
    void sleeping();
    // The wait ends with keys for the game: what is held back is dropped.
    void keysCame() { held_.clear(); }

private:
    hosts::Listener listener_;
    Speech speech_;
    std::vector<std::string> held_;
    hosts::Settings settings_;
    std::u16string settingsFile_;
};

}  // namespace hosts::win32
