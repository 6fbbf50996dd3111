#include "hosts/win32/win32_speech.h"

#include <windows.h>
// After windows.h, which it needs: SAPI's voice.
#include <sapi.h>

#include <algorithm>
#include <cstdio>

#include "hosts/win32/win32_paths.h"
#include "hosts/win32/win32_system.h"
#include "hosts/win32/win32_utterance.h"
#include "platform/keys.h"
#include "platform/seam/host.h"

namespace hosts::win32 {
namespace {

// Asynchronous, so the game never waits for the voice; purging, so a new
// screen cuts off the last one's words; never markup, so a row with '<' in it
// is read as it stands.
constexpr DWORD speakFlags = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;

std::string hresultText(HRESULT result) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(result));
    return windowsReason(static_cast<unsigned long>(result)) + " (" + number + ")";
}

}  // namespace

Speech::~Speech() {
    if (voice_ != nullptr) {
        silence();
        voice_->Release();
    }
    if (startedCom_) CoUninitialize();
}

bool Speech::haveVoice() {
    if (tried_) return voice_ != nullptr;
    tried_ = true;
    // The window's thread, whose message loop serves the apartment.
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    startedCom_ = SUCCEEDED(started);
    // The voice and rate are the player's, as Windows' settings give them to
    // a new voice: none is chosen here.
    const HRESULT made = CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_ALL,
                                          __uuidof(ISpVoice), reinterpret_cast<void**>(&voice_));
    if (FAILED(made)) {
        voice_ = nullptr;
        platform::writeErrorLine("warning: no speech: Windows has no voice to speak with: " +
                                 hresultText(made) + "; the game plays on without it");
    }
    return voice_ != nullptr;
}

void Speech::say(const std::vector<std::string>& lines) {
    if (lines.empty() || !haveVoice()) return;
    const std::u16string text = utf16FromUtf8(utterance(lines));
    voice_->Speak(wide(text), speakFlags, nullptr);
}

void Speech::silence() {
    if (voice_ != nullptr) voice_->Speak(L"", speakFlags, nullptr);
}

void Listener::heard(const platform::Reading& reading, platform::WaitKind kind) {
    // Followed even in silence, so that speech turned on later starts from
    // what is new then.
    const std::vector<std::string> lines = announcer_.at(reading, kind);
    if (speaking_) speech_.say(lines);
}

void Listener::takeKeys(std::vector<platform::HostEvent>& events,
                        const platform::Reading& reading) {
    const std::string_view repeatKey = platform::key::functionKeys[4];
    const std::string_view toggleKey = platform::key::functionKeys[5];
    const auto listeners = [&](const platform::HostEvent& event) {
        return event.kind == platform::HostEvent::Kind::keyDown &&
               (event.keyString == repeatKey || event.keyString == toggleKey);
    };
    for (const platform::HostEvent& event : events) {
        if (!listeners(event)) continue;
        if (event.keyString == toggleKey) {
            speaking_ = !speaking_;
            if (speaking_) speech_.say({"Speech on"});
            else speech_.say({"Speech off"});
        } else if (speaking_) {
            speech_.say(announcer_.whole(reading));
        }
    }
    events.erase(std::remove_if(events.begin(), events.end(), listeners), events.end());
}

}  // namespace hosts::win32
