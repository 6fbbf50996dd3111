// The Windows program's voice: SAPI's, through COM, with the voice and the
// rate the player chose in Windows. Made the first time something is to be
// said, so a game played without speech never starts COM at all.
#pragma once

#include <string>
#include <vector>

#include "hosts/shared/announcer.h"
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
    // Stops what is being said.
    void silence();

private:
    bool haveVoice();

    ISpVoice* voice_ = nullptr;
    bool tried_ = false;
    bool startedCom_ = false;
};

// The listener's part of the window: what is said at each wait, and the two
// keys the listener has, which the window takes and the game never sees.
class Listener {
public:
    explicit Listener(bool speaking) : speaking_(speaking) {}

    // Says what is new at this wait, when speaking.
    void heard(const platform::Reading& reading, platform::WaitKind kind);
    // Takes the listener's keys out of `events` and answers them: the whole
    // screen again, or speech turned on or off.
    void takeKeys(std::vector<platform::HostEvent>& events, const platform::Reading& reading);

private:
    hosts::Announcer announcer_;
    Speech speech_;
    bool speaking_;
};

}  // namespace hosts::win32
