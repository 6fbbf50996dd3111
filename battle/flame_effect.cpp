// Flames drawn straight into the frame buffer. The passes need no pause of
// their own: the key test after each pass shows the picture at most once per
// display refresh, so the flames rise at the same speed on every machine.
#include "battle/flame_effect.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>

#include "battle/battle_drawing.h"
#include "platform/platform.h"

namespace game {

namespace {

constexpr int screenWidth = platform::mode13.width;
constexpr int flameTop = 60;  // the last row a pass reads; it writes into row 59

}  // namespace

void loadFirePalette() {
    // The red and green terms pass 63 on the way up; the palette keeps only
    // their low 6 bits, which gives the ramp its flickering bands.
    for (int i = 0; i <= 63; ++i)
        platform::setPaletteEntry(i, 34 * i / 10, 212 * i / 100, 4 * i / 10);
}

// Most of a region is dark on any pass: 64 and then 16 bytes at a time are
// tested together, and only the lit ones are worked, right to left as the rows are
// read, so that the random numbers go to the same pixels in the same order.
void flamePass(FlameRegion region) {
    const platform::FrameBufferPass pass = platform::frameBufferPass();
    // Every byte read and written lies in the frame buffer, as peekVideo and
    // pokeVideo would demand.
    const int rows = static_cast<int>(pass.video.size()) / screenWidth;
    if (region.xEnd < 0 || region.xStart >= screenWidth || region.yStart >= rows)
        platform::fatalError("Illegal function call");
    std::uint32_t generator = pass.generator;
    bool wrote = false;
    // A lit pixel writes itself, 0 to 4 steps darker, into the pixel above.
    auto burn = [&](const std::uint8_t* row, std::uint8_t* above, int x) {
        const int v = row[x] - platform::randomBelow(generator, 5);
        above[x] = static_cast<std::uint8_t>(v < 0 ? 0 : v);
        wrote = true;
    };
    for (int y = region.yStart; y >= flameTop; --y) {
        const std::uint8_t* row = pass.video.data() + screenWidth * y;
        std::uint8_t* above = pass.video.data() + screenWidth * (y - 1);
        int x = region.xStart;
#if defined(__SSE2__)
        const __m128i dark = _mm_setzero_si128();
        for (; x - 15 >= region.xEnd; x -= 16) {
            // Long dark stretches (above the flames, between them) go 64 at a time.
            while (x - 63 >= region.xEnd) {
                const auto* at = reinterpret_cast<const __m128i*>(row + x - 63);
                const __m128i any =
                    _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                 _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, dark)) != 0xFFFF) break;
                x -= 64;
            }
            if (x - 15 < region.xEnd) break;
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 15));
            // The bytes in reverse order, so that bit i of the mask is the pixel
            // at x - i: the lowest bit set is the next pixel to work, and taking
            // it off is one instruction, not a chain of them.
            __m128i reversed = _mm_shuffle_epi32(block, 0x1B);
            reversed = _mm_shufflehi_epi16(_mm_shufflelo_epi16(reversed, 0xB1), 0xB1);
            reversed = _mm_or_si128(_mm_slli_epi16(reversed, 8), _mm_srli_epi16(reversed, 8));
            unsigned lit =
                ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(reversed, dark))) & 0xFFFFu;
            for (; lit != 0; lit &= lit - 1) burn(row, above, x - __builtin_ctz(lit));
        }
#endif
        for (; x >= region.xEnd; --x)
            if (row[x] != 0) burn(row, above, x);  // an extinct flame leaves what lies above it
    }
    pass.generator = generator;
    if (wrote) platform::frameBufferWritten();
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
