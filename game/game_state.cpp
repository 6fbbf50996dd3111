// The one GameState of the run; start-up fills it.
#include "game/game_state.h"

namespace game {

GameState state;

}  // namespace game
