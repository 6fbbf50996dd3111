// The help page: the map legend and the keys in a double-lined box, on the
// text screen. The exploration loop waits for the closing key itself.
#include "screens/help_screen.h"

#include <array>
#include <string_view>

#include "platform/platform.h"

namespace game {

namespace {

// Printed from column 7, so the box spans columns 7..75 of the 80. The legend
// shows the key as Θ, although the map draws it as ∞.
constexpr std::array<std::string_view, 19> helpLines = {
    "╔═══════════════════════════════════════════════════════════════════╗"_cp437,
    "║                    Welcome to Dusk.Keepers Help                   ║"_cp437,
    "║                                                                   ║"_cp437,
    "║        Ω = You              │ = Open Door                         ║"_cp437,
    "║        ∩ = Enemy            # = Wall                              ║"_cp437,
    "║        ! = Room Boss        █ = Exit                              ║"_cp437,
    "║        ■ = Chest            » = One Way Door (Key is needed)      ║"_cp437,
    "║        Θ = Key              δ = Prisoner                          ║"_cp437,
    "║        ▓ = Door             ╔═--═╗ = Prison                       ║"_cp437,
    "║        ≈ = Door             √ = Switch                            ║"_cp437,
    "║        (Open by Switch)                                           ║"_cp437,
    "║                          Game Keys                                ║"_cp437,
    "║                                                                   ║"_cp437,
    "║                          F1 = Help                                ║"_cp437,
    "║         Up arrow key = Up         Down arrow key = Down           ║"_cp437,
    "║         Left arrow key = Left     Right arrow key = Right         ║"_cp437,
    "║                                                                   ║"_cp437,
    "║                 Press any key to return to the game               ║"_cp437,
    "╚═══════════════════════════════════════════════════════════════════╝"_cp437,
};

constexpr bool everyLineIs69Wide() {
    for (std::string_view line : helpLines)
        if (line.size() != 69) return false;
    return true;
}
static_assert(everyLineIs69Wide(), "the help box must end at column 75");

}  // namespace

void helpScreen() {
    platform::cls();
    // From mode 10 this is a real change: a blank page in light grey.
    platform::setScreenMode(0);
    for (int row = 1; row <= 19; ++row) {
        platform::locate(row, 7);
        platform::printLine(helpLines[static_cast<std::size_t>(row - 1)]);
    }
}

}  // namespace game
