// Drawing routines the battle screens share.
#pragma once

#include <cstdint>
#include <span>

#include "platform/pictures.h"

namespace game {

void drawBattleGround();
void drawPlayerBox(int row, int column);
void drawStatsBoxes();

// Every image and picture of a battle is drawn in XOR mode, so that drawing
// it a second time at the same place takes it off again.
void drawXor(int x, int y, std::span<const std::uint8_t> image);
void drawTree();   // imgTree at (200, 85)
void drawEnemy();  // imgEnemy at (150, 82)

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

}  // namespace game
