// The listener's two keys: one says the whole screen and its description
// again, one turns speech on and off. Every host that speaks or announces
// takes them before the game sees them, so they never end a wait, not even a
// wait for any key. The game never asks for either: it reads the arrows,
// F1, Escape, Enter, Backspace, digits and the letters of its questions.
#pragma once

#include <string_view>

#include "platform/keys.h"

namespace hosts {

enum class ListenerKey { none, repeatScreen, speechOnOff };

// F5 says the screen again, F6 turns speech on and off.
inline constexpr std::string_view repeatScreenKey = platform::key::functionKeys[4];
inline constexpr std::string_view speechOnOffKey = platform::key::functionKeys[5];
// Their names, as the help and the usage line say them.
inline constexpr std::string_view repeatScreenKeyName = "F5";
inline constexpr std::string_view speechOnOffKeyName = "F6";

// Which of the listener's keys `keyString` is, if any.
ListenerKey listenerKeyOf(std::string_view keyString);

}  // namespace hosts
