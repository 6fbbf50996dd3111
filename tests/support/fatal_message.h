// The fatal error an action raises, for tests that drive the platform core
// directly on the test's thread: a key ends the error screen as soon as it
// waits for one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"

namespace test {

// The message of the fatal error `action` raises, or a note that it raised none.
template <typename Action>
std::string fatalMessageOf(Action action) {
    VirtualHost& host = currentHost();
    host.onWait = answerEveryKeyWait(host);
    struct Restore {
        VirtualHost& host;
        ~Restore() { host.onWait = nullptr; }
    } restore{host};
    try {
        action();
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 1);
        return platform::core().fatalMessage;
    }
    return "(no fatal error)";
}

}  // namespace test
