// The death screen: "*YOUR DEAD*" in red, a red band, and the picture melting
// downwards until the program ends.
#include "screens/death_screen.h"

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace game {

namespace {

constexpr int meltPasses = 3000;
// The passes have no pause of their own; spread over three seconds they can be
// watched on any display, whatever its refresh rate.
constexpr double meltSeconds = 3.0;

}  // namespace

void deathScreen() {
    // A key only cuts the first pause short; the game ends after the melt.
    platform::asking(platform::Question::nothing);
    platform::setScreenMode(13);
    platform::setColor(4);
    platform::cls();
    platform::locate(10, 15);
    platform::printLine("*YOUR DEAD*");
    platform::describe("You are dead. Red drips down the screen. The game is over.");
    platform::sleepFor(2);
    platform::setColor(4);
    platform::drawLine(1, 1, 320, 50, 4, platform::Shape::filledBox);

    // 3501 words: room for the 49 x 49 square and its header.
    std::array<std::uint8_t, 7002> meltStore{};
    for (int meltPass = 1; meltPass <= meltPasses; ++meltPass) {
        // Reseeded before every square: while the clock stands still the same
        // few squares come up again and again, which draws long drips.
        platform::randomize(platform::timerSeconds());
        const int meltX = platform::randomBelow(271);
        const int meltY = platform::randomBelow(150);
        platform::getImage(meltX, meltY, meltX + 48, meltY + 48, meltStore);
        // ORed back one pixel lower: red spreads down into black, never back.
        platform::putImage(meltX, meltY + 1, meltStore, platform::PutAction::orPixels);
        platform::paceStep(meltPass, meltPasses, meltSeconds);
    }
}

}  // namespace game
