// The magic menu: opened with the up arrow, printed from the bottom row over
// the battle scene, and answered with the number of a spell.
#include "battle/magic_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "battle/menu_entries.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

namespace {

// Two halves of 17 cells; each line is printed on row 24 and scrolls the
// picture up, so the frame ends up on rows 15 to 23.
constexpr std::array<std::string_view, 9> frameLines = {
    "╔═════════════════╦═════════════════╗"_cp437, "║                 ║                 ║"_cp437,
    "║                 ║                 ║"_cp437, "║                 ║                 ║"_cp437,
    "║                 ║                 ║"_cp437, "║                 ║                 ║"_cp437,
    "║                 ║                 ║"_cp437, "║                 ║                 ║"_cp437,
    "╚═════════════════╩═════════════════╝"_cp437,
};

constexpr std::string_view healEntry = "1) Heal      MP 2";
constexpr std::string_view powerUpEntry = "2) Power up  MP 7";
constexpr std::string_view fireWallEntry = "3) FireWall  MP10";

// The spells offered: Heal alone at level 1, all three at level 5, Heal and
// Power up at every other level.
enum class Form { healOnly, healAndPowerUp, allThree };

Form formFor(int level) {
    if (level == 1) return Form::healOnly;
    if (level == 5) return Form::allThree;
    return Form::healAndPowerUp;
}

Next moreMpNeeded() {
    printAt(11, 10, "*More MP is needed*");
    platform::sleepFor(1);
    platform::cls();
    return Next::battleRedraw;
}

// A number the form does not take. The longer forms hold the menu until a key
// is pressed; Heal alone goes straight back.
Next notOffered(Form form) {
    if (form != Form::healOnly) {
        platform::asking(platform::Question::anyKey);
        platform::sleepFor(0);
    }
    platform::cls();
    return Next::battleRedraw;
}

Next pay(int cost, Next spell) {
    platform::store(state.mp, state.mp - cost);
    return spell;
}

}  // namespace

Next magicMenu() {
    Form form = formFor(state.level);

    for (std::string_view line : frameLines) platform::printLine(line);

    switch (form) {
        case Form::healOnly:
            printAt(16, 2, healEntry);
            printAt(17, 2, state.magicMenuEntry2);
            break;
        case Form::healAndPowerUp:
            printAt(18, 2, state.magicMenuEntry3);
            printAt(16, 20, "Heal's up to 10");
            printAt(17, 20, "Add's 50 HP");
            printAt(16, 2, healEntry);
            learnEntry(state.magicMenuEntry2, powerUpEntry);
            printAt(17, 2, state.magicMenuEntry2);
            break;
        case Form::allThree:
            learnEntry(state.magicMenuEntry3, fireWallEntry);
            printAt(18, 2, state.magicMenuEntry3);
            printAt(18, 20, "Creates a FireWal");
            printAt(16, 20, "Heal's up to 10");
            printAt(17, 20, "Add's 50 HP");
            printAt(16, 2, healEntry);
            learnEntry(state.magicMenuEntry2, powerUpEntry);
            printAt(17, 2, state.magicMenuEntry2);
            break;
    }

    platform::locate(24, 1);
    state.magicChoice = platform::inputNumber("Please choose a magic");
    const int choice = state.magicChoice;
    const int mp = state.mp;

    // The costs are tested before the number: with fewer than 2 MP every
    // answer, offered or not, is told that more MP is needed.
    switch (form) {
        case Form::healOnly:
            if (mp < 2) return moreMpNeeded();
            if (choice == 1) return pay(2, Next::castHeal);
            return notOffered(form);
        case Form::healAndPowerUp:
            if (choice == 2 && mp < 7) return moreMpNeeded();
            if (mp < 2) return moreMpNeeded();
            if (choice == 2) return pay(7, Next::castPowerUp);
            if (choice == 1) return pay(2, Next::castHeal);
            return notOffered(form);
        case Form::allThree:
            if (choice == 2 && mp < 7) return moreMpNeeded();
            if (choice == 3 && mp < 10) return moreMpNeeded();
            if (mp < 2) return moreMpNeeded();
            if (choice == 3) return pay(10, Next::castFireWall);
            if (choice == 2) return pay(7, Next::castPowerUp);
            if (choice == 1) return pay(2, Next::castHeal);
            return notOffered(form);
    }
    return notOffered(form);
}

}  // namespace game
