// The victory screen: the reward, the experience still needed or the new
// level, and the cheering hero beside the tree.
#include "battle/victory_screen.h"

#include <array>
#include <string_view>

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

namespace {

// One row per level the hero can win at; the threshold is nextLevelExp.
// Each gain of the level-up is INT(rnd()*7)+gainBase, scaled by multiplier.
struct LevelUp {
    std::string_view message;
    i16 gainBase;
    i16 multiplier;
};

constexpr std::array<LevelUp, 5> levelUpTable = {{
    {"You are now on level 2", 2, 1},
    {"You are now on level 3", 2, 2},
    {"You are now on level 4", 4, 3},
    {"You are now on level 5", 4, 4},
    {"You are now on level 6", 4, 5},
}};

}  // namespace

Next victoryScreen() {
    platform::cls();
    platform::printLine("        *You've won the battle*");
    platform::store(state.goldWon, platform::randomBelow(15) + 10);
    platform::printLine("");
    platform::printNumber(state.goldWon);
    platform::printLine("*Gold was won*");
    platform::store(state.gold, state.gold + state.goldWon);
    platform::printText("    *You now have");
    platform::printNumber(state.gold);
    platform::printLine("gold*");
    platform::printLine("");
    platform::store(state.expWon, platform::randomBelow(8) + 2);
    platform::printNumber(state.expWon);
    platform::printLine(" *Exp. was won*");
    platform::store(state.exp, state.exp + state.expWon);
    platform::printText("    *You have");
    platform::printNumber(state.exp);
    platform::printLine("Exp.*");

    bool levelRaised = false;
    if (hasNextLevel(state.level)) {
        const i16 threshold = nextLevelExp(state.level);
        const LevelUp& row = levelUpTable[static_cast<std::size_t>(state.level - 1)];
        if (state.exp >= threshold) {
            platform::printLine(row.message);
            platform::store(state.level, state.level + 1);
            state.levelUpGainBase = row.gainBase;
            state.levelUpMultiplier = row.multiplier;
            levelRaised = true;
        } else {
            platform::printNumber(threshold - state.exp);
            platform::printLine("*Is needed to reach the next level*");
        }
    } else {
        // Level 6 is the last: there is nothing left to count down to, so the
        // row stays empty.
        platform::printLine("");
    }

    drawBattleGround();
    drawTree();
    drawXor(153, 81, state.imgHeroFront);
    platform::describe("You stand beside the tree with your arms raised in victory. Press a key.");
    // The key that ends the wait stays in the buffer for the map or the next battle.
    platform::asking(platform::Question::anyKey);
    platform::sleepFor(0);
    platform::cls();
    if (levelRaised) return Next::statGainScreen;
    platform::setScreenMode(10);
    return Next::rollEncounter;
}

}  // namespace game
