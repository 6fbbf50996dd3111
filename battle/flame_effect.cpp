// Flames drawn straight into the frame buffer. The passes need no pause of
// their own: the key test after each pass shows the picture at most once per
// display refresh, so the flames rise at the same speed on every machine.
#include "battle/flame_effect.h"

#include "battle/battle_drawing.h"
#include "platform/platform.h"

namespace game {

namespace {

constexpr int flameTop = 60;  // the last row a pass reads; it writes into row 59
constexpr int darkening = 5;  // a lit pixel rises 0 to 4 steps darker

}  // namespace

FlameCast powerUpFlames() {
    return {{150, 10, 100},
            {&state.imgHeroGlow, 25, 76},
            {&state.imgEnemy, 150, 82},
            false,
            "Power up: flames rise around you and your strength grows. Press a key to end them."};
}

FlameCast fireWallFlames() {
    return {{319, 50, 200},
            {&state.imgEnemy, 150, 82},
            {&state.imgHeroUppercut, 25, 82},
            true,
            "FireWall: a wall of fire burns the enemy. Press a key to end it."};
}

platform::FlameRows flameRowsOf(FlameRegion region) {
    return {region.xStart, region.xEnd, region.yStart, flameTop, darkening};
}

void loadFirePalette() {
    // The red and green terms pass 63 on the way up; the palette keeps only
    // their low 6 bits, which gives the ramp its flickering bands.
    for (int i = 0; i <= 63; ++i)
        platform::setPaletteEntry(i, 34 * i / 10, 212 * i / 100, 4 * i / 10);
}

void flamePass(FlameRegion region) {
    platform::flamePass(flameRowsOf(region));
}

void flameEffect(const FlameCast& cast) {
    loadFirePalette();
    // A box of no height: the ground the wall of fire rises from.
    platform::drawLine(0, 101, 400, 101, 15, platform::Shape::box);
    platform::asking(platform::Question::anyKey);
    platform::describe(cast.words);
    for (;;) {
        flamePass(cast.region);
        drawXor(cast.first.x, cast.first.y, *cast.first.image);
        drawXor(cast.second.x, cast.second.y, *cast.second.image);
        if (cast.rollFireWallDamage)
            platform::store(state.fireWallDamage, platform::randomBelow(75) + 15);
        // One pass per display refresh: the flames burn at the same pace on
        // every machine.
        platform::holdFrame();
        if (!platform::inkey().empty()) break;
    }
    // A key pressed in the spell's poses that follow is the command loop's,
    // and the battle's words are the scene's again.
    platform::asking(platform::Question::battleCommand);
    platform::describe(battleSceneDescription);
}

}  // namespace game
