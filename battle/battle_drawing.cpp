// The ground, the stats boxes and the scene that every battle screen is built of.
#include "battle/battle_drawing.h"

#include "game/game_state.h"
#include "platform/platform.h"

namespace game {

using platform::printLine;
using platform::printNumber;
using platform::printNumberLine;
using platform::printText;

void drawXor(int x, int y, std::span<const std::uint8_t> image) {
    platform::putImage(x, y, image, platform::PutAction::xorPixels);
}

void drawTree() {
    drawXor(200, 85, state.imgTree);
}
void drawEnemy() {
    drawXor(150, 82, state.imgEnemy);
}

std::span<const std::uint8_t> picShield() {
    return platform::pictureAt(picShieldOffset);
}
std::span<const std::uint8_t> picSword() {
    return platform::pictureAt(picSwordOffset);
}
std::span<const std::uint8_t> picMagic() {
    return platform::pictureAt(picMagicOffset);
}

void drawBattleGround() {
    // The line's far end lies one pixel past the right edge and is clipped.
    platform::drawLine(320, 100, 0, 100, 2, platform::Shape::line);

    // Blades every 5 pixels, a tall one every 10, with gaps under the enemy
    // (155..165) and the tree (200..210); a short blade at 199 stands in for
    // the one at 200.
    auto blade = [](int x) {
        platform::pset(x, 99, 10);
        platform::drawTurtle(x % 10 == 0 ? "u2" : "u1");
    };
    for (int x = 0; x <= 150; x += 5) blade(x);
    for (int x = 170; x <= 195; x += 5) blade(x);
    blade(199);
    for (int x = 215; x <= 315; x += 5) blade(x);
}

void drawPlayerBox(int row, int column) {
    platform::locate(row, column);
    printLine("╔══════╗"_cp437);
    platform::locate(row + 1, column);
    printText("║HP"_cp437);
    printNumber(state.hp);
    printLine("║"_cp437);
    platform::locate(row + 2, column);
    printText("║MP"_cp437);
    printNumber(state.mp);
    printLine(" ║"_cp437);
    platform::locate(row + 3, column);
    printText("║TP"_cp437);
    printNumber(state.tp);
    printLine(" ║"_cp437);
    platform::locate(row + 4, column);
    printLine("╚══════╝"_cp437);
}

void drawStatsBoxes() {
    // The player's box ends on row 24 and scrolls the window once, so it and
    // everything above it rise by a text row; the enemy's box is printed
    // level with it afterwards.
    drawPlayerBox(20, 1);
    platform::locate(19, 30);
    printLine("╔══════╗"_cp437);
    platform::locate(20, 30);
    printText("║HP"_cp437);
    printNumber(state.enemyHp);
    printLine(" ║"_cp437);
    platform::locate(21, 30);
    printText("║MP"_cp437);
    printNumber(state.enemyMp);
    printLine("║"_cp437);
    platform::locate(22, 30);
    printText("║TP"_cp437);
    printNumber(state.enemyTp);
    printLine(" ║"_cp437);
    platform::locate(23, 30);
    printLine("╚══════╝"_cp437);
}

void drawFaceOff(const Image& enemyPose) {
    drawBattleGround();
    drawTree();
    drawXor(25, 82, state.imgHeroSide);
    drawXor(150, 82, enemyPose);
}

void drawBattleScene() {
    drawXor(25, 82, state.imgHeroSide);
    drawEnemy();
    drawTree();
    drawXor(150, 30, picMagic());
    drawXor(163, 43, picSword());
    drawXor(135, 45, picShield());
}

}  // namespace game
