#include "hosts/win32/win32_speech.h"

#include <windows.h>
// After windows.h, which it needs: SAPI's voice.
#include <sapi.h>

#include <utility>

#include "hosts/win32/win32_paths.h"
#include "hosts/win32/win32_settings_file.h"
#include "hosts/win32/win32_system.h"
#include "hosts/win32/win32_utterance.h"
#include "platform/seam/host.h"

namespace hosts::win32 {
namespace {

// Asynchronous, so the game never waits for the voice; purging, so a new
// screen cuts off the last one's words; never markup, so a row with '<' in it
// is read as it stands.
constexpr DWORD speakFlags = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;

std::string hresultText(HRESULT result) {
    // In hexadecimal, as Windows' documentation lists its results.
    const auto code = static_cast<unsigned long>(result);
    std::string number = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        number += "0123456789ABCDEF"[(code >> shift) & 0xF];
    return windowsReason(code) + " (" + number + ")";
}

}  // namespace

Speech::~Speech() {
    // Released, the voice stops what it still says.
    if (voice_ != nullptr) voice_->Release();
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

SpokenScreen::SpokenScreen(bool speaking, const hosts::Settings& settings,
                           std::u16string settingsFile)
    : listener_(speaking), settings_(settings), settingsFile_(std::move(settingsFile)) {}

void SpokenScreen::heard(const platform::Reading& reading, platform::WaitKind kind,
                         double secondsLeft) {
    const std::vector<std::string> lines = listener_.at(reading, kind, secondsLeft);
    held_.insert(held_.end(), lines.begin(), lines.end());
}

void SpokenScreen::sleeping() {
    if (held_.empty()) return;
    speech_.say(held_);
    held_.clear();
}

void SpokenScreen::takeKeys(std::vector<platform::HostEvent>& events, std::size_t first,
                            const platform::Reading& reading) {
    const hosts::Said said = listener_.takeKeys(events, first, reading);
    if (said.lines.empty()) return;
    // The whole screen, or speech turned on or off: what was held back is in
    // the first or no longer wanted.
    held_.clear();
    speech_.say(said.lines);
    if (said.speechTurned) {
        settings_.speech = listener_.speaking();
        if (!settingsFile_.empty()) saveSettings(settingsFile_, settings_);
    }
}

}  // namespace hosts::win32
