// The Script entry points that run the game itself. Kept apart from the rest
// of the harness so that the platform's own tests link without the screens.
#include "game/game_state.h"
#include "game/next.h"
#include "game/start_up.h"
#include "program/run_game.h"
#include "tests/support/script.h"

namespace test {

namespace {

// Every run starts from a fresh record, as a new process would.
void resetGameState() {
    game::state = game::GameState{};
}

}  // namespace

Script Script::newGame() {
    return newGame(Options{});
}

Script Script::newGame(Options options) {
    resetGameState();
    return start([] { return game::runGame(); }, options);
}

Script Script::from(game::Next entry, std::function<void()> prepare) {
    return from(entry, std::move(prepare), Options{});
}

Script Script::from(game::Next entry, std::function<void()> prepare, Options options) {
    resetGameState();
    return start([entry, prepare = std::move(prepare)] { return game::runGame(entry, prepare); },
                 options);
}

game::GameState& Script::game() {
    return game::state;
}

}  // namespace test
