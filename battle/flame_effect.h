// The flame animation of Power up and FireWall: a colour ramp in the low
// palette entries and lit pixels smeared upward through the frame buffer.
#pragma once

#include <string_view>

#include "game/game_state.h"
#include "platform/flame_rows.h"

namespace game {

// Where the flames burn: x from xStart down to xEnd, y from yStart down to 60.
struct FlameRegion {
    int xStart;
    int xEnd;
    int yStart;
};

// An image the spell toggles onto the picture after every pass.
struct FlameImage {
    const Image* image;
    int x;
    int y;
};

// What a spell hands the flame effect: where the flames burn, the two images it
// toggles after every pass and whether the FireWall's damage is rolled anew on
// every pass.
struct FlameCast {
    FlameRegion region;
    FlameImage first;
    FlameImage second;
    bool rollFireWallDamage;
    std::string_view words;  // what a listener hears as the flames rise
};

// The casts of Power up and FireWall, the one place their numbers are written.
FlameCast powerUpFlames();
FlameCast fireWallFlames();

// The rows a pass over the region works, with the effect's own top row and
// darkening.
platform::FlameRows flameRowsOf(FlameRegion region);

// Loads the fire ramp into palette entries 0..63.
void loadFirePalette();

// One pass: every lit pixel of the region writes itself, 0 to 4 steps darker,
// into the pixel above; the rows are worked from the bottom up.
void flamePass(FlameRegion region);

// Runs passes until a key is waiting and takes that key.
void flameEffect(const FlameCast& cast);

}  // namespace game
