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

void loadFirePalette() {
    // The red and green terms pass 63 on the way up; the palette keeps only
    // their low 6 bits, which gives the ramp its flickering bands.
    for (int i = 0; i <= 63; ++i)
        platform::setPaletteEntry(i, 34 * i / 10, 212 * i / 100, 4 * i / 10);
}

void flamePass(FlameRegion region) {
    platform::flameRows({region.xStart, region.xEnd, region.yStart, flameTop, darkening});
}

void flameEffect(FlameRegion region, FlameImage first, FlameImage second, bool rollFireWallDamage) {
    loadFirePalette();
    // A box of no height: the ground the wall of fire rises from.
    platform::drawLine(0, 101, 400, 101, 15, platform::Shape::box);
    for (;;) {
        flamePass(region);
        drawXor(first.x, first.y, *first.image);
        drawXor(second.x, second.y, *second.image);
        if (rollFireWallDamage)
            platform::store(state.fireWallDamage, platform::randomBelow(75) + 15);
        // One pass per display refresh: the flames burn at the same pace on
        // every machine.
        platform::holdFrame();
        if (!platform::inkey().empty()) return;
    }
}

}  // namespace game
