// The three spells, each opened by the hero raising his arms.
#pragma once

#include "game/next.h"

namespace game {

// Lifts a badly hurt hero to 10 hit points.
Next castHeal();

// Flames around the hero, then 50 hit points more.
Next castPowerUp();

// A wall of fire over the enemy: 15 to 89 damage.
Next castFireWall();

}  // namespace game
