// The type-ahead buffer of key strings.
#pragma once

#include <string>

#include "platform/host.h"

namespace platform {

// Never waits; empty when no key is waiting.
std::string inkey();

// Collects the host's events until `deadline`: key-downs go into the keyboard
// buffer (a full buffer drops the new key), a quit ends the program.
void pumpEvents(double deadline, WaitKind kind);

}  // namespace platform
