// The fatal error an action raises, for tests that drive the platform core
// directly (no host: the error screen ends the run at once).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core.h"

namespace test {

// The message of the fatal error `action` raises, or a note that it raised none.
template <typename Action>
std::string fatalMessageOf(Action action) {
    try {
        action();
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 1);
        return platform::core().fatalMessage;
    }
    return "(no fatal error)";
}

}  // namespace test
