// The chain of screens that is the game.
#pragma once

#include <functional>
#include <optional>

#include "game/next.h"

namespace game {

// Runs the screen of one entry point and returns the one that comes next.
Next run(Next next);

// Start-up, then the chain of screens until the program ends; the exit code.
// The tests enter elsewhere: `afterStartUp` runs once start-up is done (a
// fixture is set there), and the chain begins at `entry` instead of the map's
// draw step that start-up leads to.
int runGame(std::optional<Next> entry = std::nullopt,
            const std::function<void()>& afterStartUp = {});

}  // namespace game
