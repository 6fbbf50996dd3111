// Pieces the hero's strikes share: the plain attack, the P.K. Combo and the
// PP.KK. Combo.
#pragma once

namespace game {

// The ground, the tree and the enemy: what every frame of a strike stands on
// before the hero is drawn into it.
void drawStrikeStage();

// The hero's side pose fourteen times in one frame, 8 pixels apart from x = 30
// to 134: the overlapping copies blur into a dash towards the enemy.
void dashTrail();

// The hit of a strike: damage = INT(rnd() * range) + base, the damage line
// printed twice so that the boxes' scroll leaves one in view, the enemy's hit
// points lowered, then the pause and a cleared screen. True when the enemy
// has no hit points left.
bool strikeHit(int range, int base, int pauseSeconds);

}  // namespace game
