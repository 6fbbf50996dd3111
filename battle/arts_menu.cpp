// The arts menu: opened with the left arrow and answered with a combo
// number, or 0 to look for a new art.
#include "battle/arts_menu.h"

#include <array>
#include <string_view>

#include "battle/find_new_arts.h"
#include "battle/menu_entries.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

namespace {

// Two compartments over one; printed on row 24 line by line, the frame
// scrolls up onto rows 15 to 23.
constexpr std::array<std::string_view, 9> frameLines = {
    "╔════════════════╦══════════════════╗"_cp437, "║                ║                  ║"_cp437,
    "║                ║                  ║"_cp437, "║                ║                  ║"_cp437,
    "╠════════════════╩══════════════════╣"_cp437, "║                                   ║"_cp437,
    "║                                   ║"_cp437, "║                                   ║"_cp437,
    "╚═══════════════════════════════════╝"_cp437,
};

}  // namespace

Next artsMenu() {
    // Both forms look alike; only the one opened after the hidden number was
    // typed takes the PP.KK. Combo.
    const bool ppkkKnown = state.artSearchNumber == hiddenArtNumber;

    for (std::string_view line : frameLines) platform::printLine(line);
    printAt(16, 2, "1) P.K. Combo");
    printAt(17, 2, state.artMenuEntry2);
    printAt(20, 2, "Combo Number,");
    platform::locate(21, 2);
    state.artChoice = platform::inputNumber("or press (0) to find new arts");

    // The P.K. Combo is offered without a TP check: it may leave tp below 0.
    if (state.artChoice == 1) return Next::pkComboStrike;
    if (state.artChoice == 0) return Next::findNewArts;
    if (ppkkKnown && state.artChoice == 2) return Next::ppkkComboStrike;
    platform::sleepFor(1);
    platform::cls();
    return Next::battleRedraw;
}

}  // namespace game
