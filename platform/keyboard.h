// The type-ahead buffer of key strings.
#pragma once

#include <string>

namespace platform {

// Never waits; empty when no key is waiting.
std::string inkey();

}  // namespace platform
