// Placeholder until the battle images are drawn: start-up skips building them.
#include "game/battle_images.h"

namespace game {

void buildBattleImages() {}

}  // namespace game
