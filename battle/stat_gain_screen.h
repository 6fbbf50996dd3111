// The stat-gain screen after a level-up.
#pragma once

#include "game/next.h"

namespace game {

// The rolled gains beside the old values; the new values follow from them.
Next statGainScreen();

}  // namespace game
