// Drawing routines the battle screens share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/game_state.h"
#include "platform/pictures.h"

namespace game {

// The green ground line at y = 100 across the screen, and the blades of
// grass standing on it.
void drawBattleGround();

// The hero's HP, MP and TP in a double-lined box five rows high, its top-left
// corner at row, column.
void drawPlayerBox(int row, int column);

// The hero's box at the left and the enemy's at column 30, both ending on row
// 23: the hero's is printed down to row 24 and rises with the scroll.
void drawStatsBoxes();

// Every image and picture of a battle is drawn in XOR mode, so that drawing
// it a second time at the same place takes it off again.
void drawXor(int x, int y, std::span<const std::uint8_t> image);
void drawTree();   // the tree at (200, 85), right of the enemy
void drawEnemy();  // the enemy at rest at (150, 82)

// The hero and the enemy face to face on the ground: the tree, the hero at
// rest on the left and the enemy in `enemyPose` (state.imgEnemy at rest).
void drawFaceOff(const Image& enemyPose);

// The three pictures of the picture files, one to a slot of the picture
// buffer, where battle start loads them.
inline constexpr int picShieldOffset = platform::pictureSlotOffset(0);
inline constexpr int picSwordOffset = platform::pictureSlotOffset(1);
inline constexpr int picMagicOffset = platform::pictureSlotOffset(2);
std::span<const std::uint8_t> picShield();
std::span<const std::uint8_t> picSword();
std::span<const std::uint8_t> picMagic();

// The whole scene at the layout's places: hero at rest, enemy, tree, then the
// magic, sword and shield pictures.
void drawBattleScene();

// The words for the scene, and the arrow keys that the three pictures above
// the enemy stand for: the sword on the right, the magic on top, the shield
// on the left. Said as a battle starts, and again when the flames are out.
inline constexpr std::string_view battleSceneDescription =
    "A battle! A red hooded enemy faces you across the grass, a tree behind it. "
    "Right arrow: attack. Up arrow: magic. Left arrow: arts. Down arrow: flee.";

}  // namespace game
