// Drawing routines the battle screens share.
#pragma once

namespace game {

void drawBattleGround();
void drawPlayerBox(int row, int column);
void drawStatsBoxes();

}  // namespace game
