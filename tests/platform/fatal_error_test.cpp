// How the program ends: endProgram, and the fatal-error screen the player
// reads before a key takes him back to the system.
#include <gtest/gtest.h>

#include <string>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/platform.h"
#include "tests/support/screen_reader.h"
#include "tests/support/script.h"

namespace {

using platform::core;
using test::Script;

// Trailing blanks go so that a screen row compares with the bare text. On a row of spaces
// find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is erased and the row
// reads as "".
std::string trimmedRow(int row) {
    std::string text = rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(EndProgram, RestoresTheTextModeAndEndsWithZero) {
    Script s = Script::run([] {
        platform::setScreenMode(13);
        platform::printText("battle");
        platform::endProgram();
    });
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 0);
    // Mode 13 was set inside the run, so a 0 here shows that the ending itself went back to the
    // text mode.
    EXPECT_EQ(core().display.mode, 0);
    EXPECT_EQ(s.presents(), 0) << "no message, no wait";
}

TEST(FatalError, ShowsTheMessageBelowTheCursorAndWaitsForAKey) {
    struct Case {
        int mode;
        int column;  // where the cursor stands on row 5 when the error comes
        int messageRow;
    };
    // A cursor in column 1 leaves its row free, so the message starts on row 5 itself; from
    // columns 4, 9 and 80 it moves down to row 6.
    const Case cases[] = {{13, 4, 6}, {13, 1, 5}, {10, 9, 6}, {0, 80, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", column " << c.column);
        // Declared before the script, so that it outlives the run whose lambda writes to it by
        // reference.
        bool returned = false;
        Script s = Script::run([&] {
            platform::setScreenMode(c.mode);
            platform::locate(5, c.column);
            platform::fatalError("File not found");
            returned = true;
        });
        ASSERT_FALSE(s.ended()) << "the screen waits for the player";
        EXPECT_EQ(core().fatalMessage, "File not found");
        EXPECT_EQ(trimmedRow(c.messageRow), "File not found in Dusk.Keepers");
        EXPECT_EQ(trimmedRow(c.messageRow + 1), "");
        EXPECT_EQ(trimmedRow(c.messageRow + 2), "Hit any key to return to system");
        EXPECT_GE(s.presents(), 1);
        EXPECT_GE(s.now(), 0.3) << "a short pause comes before the key wait";
        // Until this key the run stands inside fatalError; the exit code, the text mode and the
        // untouched flag can be judged after it.
        s.press("q");
        ASSERT_TRUE(s.ended());
        EXPECT_EQ(s.exitCode(), 1) << "a failure must not report success";
        EXPECT_EQ(core().display.mode, 0);
        EXPECT_FALSE(returned);
    }
}

TEST(FatalError, KeysTypedBeforeOrDuringThePauseDoNotAnswerIt) {
    Script s = Script::run([] {
        platform::sleepFor(0);  // ended by a key that stays in the buffer
        platform::fatalError("Illegal function call");
    });
    // Queued while the run still stands in sleepFor. The next press lets it go on into fatalError,
    // and this key then arrives 0.1 seconds later, inside the pause of at least 0.3 seconds.
    s.queueAfter(0.1, platform::key::right);  // during the pause
    s.press("a");
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(core().keyboard.count, 0) << "waiting keys are discarded";
    s.press(platform::key::enter);
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 1);
}

TEST(FatalError, ClosingTheWindowDuringTheWaitStillEndsWithOne) {
    Script s = Script::run([] { platform::fatalError("File not found"); });
    ASSERT_FALSE(s.ended());
    // Closing the window takes the place of the key, and the code of the failure must survive it.
    s.quit();
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 1);
}

TEST(FatalError, ComesFromAPositionOffTheScreen) {
    // The error starts inside locate, so the run now waits in the same error screen as after a
    // direct call.
    Script s = Script::run([] { platform::locate(26, 1); });
    EXPECT_FALSE(s.ended());
    EXPECT_EQ(core().fatalMessage, "Illegal function call");
    s.pressModifier();  // any key, Shift alone included
    ASSERT_TRUE(s.ended());
    EXPECT_EQ(s.exitCode(), 1);
}

TEST(FatalError, DrivenDirectlyEndsWithCodeOneAtTheKey) {
    const auto host = test::freshCore();
    // No script presses keys here, so the host must have its answer to the key wait before
    // fatalError is called; the call then leaves by throwing ProgramEnd.
    host->onWait = test::answerEveryKeyWait(*host);
    platform::locate(3, 10);
    platform::printText("x");
    try {
        platform::fatalError("File not found");
        FAIL() << "fatalError returned";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 1);
    }
    EXPECT_EQ(core().fatalMessage, "File not found");
    // The x stands on row 3, so the message takes row 4, row 5 stays blank and the prompt takes
    // row 6.
    EXPECT_EQ(trimmedRow(4), "File not found in Dusk.Keepers");
    EXPECT_EQ(trimmedRow(6), "Hit any key to return to system");
}

// The error raised inside the error screen, by a present that fails.
TEST(FatalError, AnErrorInsideTheErrorScreenEndsAtOnce) {
    const auto host = test::freshCore();
    int presents = 0;
    // The first present of the error screen calls fatalError again from within. The inner call
    // must end the program without presenting, which would come back here, and must leave the
    // first message in place.
    host->onPresent = [&](const platform::DisplayView&, double) {
        ++presents;
        platform::fatalError("Illegal function call");
    };
    try {
        platform::fatalError("File not found");
        FAIL() << "fatalError returned";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, 1);
    }
    EXPECT_EQ(presents, 1) << "no second round of the screen";
    EXPECT_EQ(core().fatalMessage, "File not found");

    // The next run's error screen works normally again.
    const auto next = test::freshCore();
    next->onWait = test::answerEveryKeyWait(*next);
    EXPECT_THROW(platform::fatalError("File not found"), platform::ProgramEnd);
    // Row 1 is the proof: a call that still took itself for a nested one would also throw
    // ProgramEnd, but without drawing the message.
    EXPECT_EQ(trimmedRow(1), "File not found in Dusk.Keepers");
}

}  // namespace
