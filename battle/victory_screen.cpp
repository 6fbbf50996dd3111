// The victory screen: the reward, the experience still needed or the new
// level, and the cheering hero beside the tree.
#include <array>
#include <string_view>

#include "battle/battle_drawing.h"
#include "game/game_state.h"
#include "game/next.h"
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
    platform::printText("        *You've won the battle*", true);
    platform::store(game.goldWon, platform::randomBelow(15) + 10);
    platform::printText("", true);
    platform::printNumber(game.goldWon, false);
    platform::printText("*Gold was won*", true);
    platform::store(game.gold, game.gold + game.goldWon);
    platform::printText("    *You now have", false);
    platform::printNumber(game.gold, false);
    platform::printText("gold*", true);
    platform::printText("", true);
    platform::store(game.expWon, platform::randomBelow(8) + 2);
    platform::printNumber(game.expWon, false);
    platform::printText(" *Exp. was won*", true);
    platform::store(game.exp, game.exp + game.expWon);
    platform::printText("    *You have", false);
    platform::printNumber(game.exp, false);
    platform::printText("Exp.*", true);

    bool levelRaised = false;
    if (hasNextLevel(game.level)) {
        const i16 threshold = nextLevelExp(game.level);
        const LevelUp& row = levelUpTable[static_cast<std::size_t>(game.level - 1)];
        if (game.exp >= threshold) {
            platform::printText(row.message, true);
            platform::store(game.level, game.level + 1);
            game.levelUpGainBase = row.gainBase;
            game.levelUpMultiplier = row.multiplier;
            levelRaised = true;
        } else {
            platform::printNumber(threshold - game.exp, false);
            platform::printText("*Is needed to reach the next level*", true);
        }
    } else {
        // Level 6 is the last: there is nothing left to count down to, so the
        // row stays empty.
        platform::printText("", true);
    }

    drawBattleGround();
    drawTree();
    drawXor(153, 81, game.imgHeroFront);
    // The key that ends the wait stays in the buffer for the map or the next battle.
    platform::sleepFor(0);
    platform::cls();
    if (levelRaised) return Next::statGainScreen;
    platform::setScreenMode(10);
    return Next::rollEncounter;
}

}  // namespace game
