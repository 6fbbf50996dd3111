// The eleven battle images, plotted from pixel tables and captured at start-up.
#pragma once

namespace game {

void buildBattleImages();

}  // namespace game
