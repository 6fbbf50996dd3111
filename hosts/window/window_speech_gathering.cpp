/*
 * Batches lines over several add calls; due empties the batch when it returns it.
 */
#include "hosts/window/window_speech_gathering.h"

#include <utility>

namespace hosts::window {

void SpeechGathering::add(const std::vector<std::string>& lines, double now) {
    if (lines.empty()) return;
    // Only the first line starts the clock, so later ones cannot postpone it: lines added at 0 and
    // 0.08 are both due at 0.1.
    if (kept.empty()) keptSince = now;
    kept.insert(kept.end(), lines.begin(), lines.end());
}

std::vector<std::string> SpeechGathering::due(platform::WaitKind kind, double secondsToWait,
                                              double now) {
    const bool longWait = kind == platform::WaitKind::forKey || secondsToWait >= moment;
    if (kept.empty() || !(longWait || now - keptSince >= moment)) return {};
    return std::exchange(kept, {});
}

}  // namespace hosts::window
