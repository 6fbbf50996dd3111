// The end of the game: the credits glide up the screen in yellow, then the
// game waits for one key and ends.
#include "screens/credits_roll.h"

#include "platform/platform.h"
#include "screens/credit_lines.h"

namespace game {

namespace {

// The time-of-day clock goes back to 0 at midnight. A reading below the
// frame's start has wrapped (or the clock was set back) and counts from the
// next day, so the wait still ends instead of lasting a whole day.
void waitUntilFrameEnds(float frameStart, float frameDelay) {
    for (;;) {
        float now = platform::timerSeconds();
        if (now < frameStart) now += static_cast<float>(platform::secondsPerDay);
        // Reading the clock again without drawing shows the frame and lets the
        // game sleep until the clock can have moved: no core is spun here.
        if (!(now < frameStart + frameDelay)) return;
    }
}

int creditColumn(const std::string& line, int column) {
    int c = column;
    if (column == -1) c = static_cast<int>(platform::roundHalfEven((40.0 - line.size()) / 2.0));
    return c == 0 ? 1 : c;
}

}  // namespace

void scrollCredits(int lineCount, int lineColour, int column, float frameDelay, int startOffset) {
    int windowRow = 24 - startOffset;
    int firstLine = 1;
    for (int frame = 1; frame <= lineCount - 25; ++frame) {
        windowRow = windowRow - 1;
        if (windowRow < 1) windowRow = 1;
        // The last line printed ends on row 24 and scrolls everything up a
        // row, so the next frame prints each line exactly where it now stands.
        int k = 0;
        for (int j = 0; j <= 24 - windowRow; ++j) {
            const std::string& s = creditLines[static_cast<std::size_t>(firstLine + j - 1)];
            platform::setColor(lineColour);
            platform::locate(windowRow + k, creditColumn(s, column));
            platform::printLine(s);
            k = k + 1;
        }
        if (windowRow > 1)
            firstLine = 1;
        else
            firstLine = firstLine + 1;
        waitUntilFrameEnds(platform::timerSeconds(), frameDelay);
    }
}

Next creditsRoll() {
    // Nothing reads a key while the lines roll.
    platform::asking(platform::Question::nothing);
    platform::cls();
    platform::setScreenMode(13);
    platform::randomize(platform::timerSeconds());
    platform::describe("The credits roll up the screen. Press a key at their end.");
    loadCreditLines();
    scrollCredits(69, 14, -1, 0.1f, 0);
    // Keys typed during the roll stay unread; only a fresh key press ends it.
    platform::asking(platform::Question::anyKey);
    platform::sleepFor(0);
    platform::endProgram();
}

}  // namespace game
