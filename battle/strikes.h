// Pieces the hero's strikes share.
#pragma once

namespace game {

// imgHeroSide fourteen times in one frame, 8 pixels apart from x = 30 to
// 134: the overlapping copies blur into a dash towards the enemy.
void dashTrail();

// The hit of a strike: damage = INT(rnd() * range) + base, the damage line
// printed twice so that the boxes' scroll leaves one in view, the enemy's hit
// points lowered, then the pause and a cleared screen. True when the enemy
// has no hit points left.
bool strikeHit(int range, int base, int pauseSeconds);

}  // namespace game
