// The flames' pass over the frame buffer. Most of a region is dark on any
// pass: 64 and then 16 bytes at a time are tested together, and only the lit
// ones are worked, right to left as the rows are read, so that the random
// numbers go to the same pixels in the same order as a plain loop gives them.
#include "platform/flame_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>

#include "platform/core.h"
#include "platform/generator_step.h"
#include "platform/program_end.h"

namespace platform {

namespace {

constexpr int rowBytes = 320;

}  // namespace

void flameRows(FlameRows rows) {
    countCall();
    Core& c = core();
    std::uint8_t* video = c.display.video.data();
    // Every byte read and written lies in the frame buffer, as peekVideo and
    // pokeVideo would demand.
    const int bufferRows = videoBytes / rowBytes;
    if (rows.xEnd < 0 || rows.xStart >= rowBytes || rows.yStart >= bufferRows || rows.yTop < 1 ||
        rows.darkening < 2 || rows.darkening > 256)
        fatalError("Illegal function call");
    // The generator's state in a register for the whole pass, stored back after it.
    std::uint32_t generator = c.random.x;
    const int darkening = rows.darkening;
    bool wrote = false;
    auto burn = [&](const std::uint8_t* row, std::uint8_t* above, int x) {
        const int v = row[x] - randomBelow(generator, darkening);
        above[x] = static_cast<std::uint8_t>(v < 0 ? 0 : v);
        wrote = true;
    };
    for (int y = rows.yStart; y >= rows.yTop; --y) {
        const std::uint8_t* row = video + rowBytes * y;
        std::uint8_t* above = video + rowBytes * (y - 1);
        int x = rows.xStart;
#if defined(__SSE2__)
        const __m128i dark = _mm_setzero_si128();
        for (; x - 15 >= rows.xEnd; x -= 16) {
            // Long dark stretches (above the flames, between them) go 64 at a time.
            while (x - 63 >= rows.xEnd) {
                const auto* at = reinterpret_cast<const __m128i*>(row + x - 63);
                const __m128i any =
                    _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                 _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, dark)) != 0xFFFF) break;
                x -= 64;
            }
            if (x - 15 < rows.xEnd) break;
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
        for (; x >= rows.xEnd; --x)
            if (row[x] != 0) burn(row, above, x);  // an extinct flame leaves what lies above it
    }
    c.random.x = generator;
    if (wrote && c.display.mode == 13) ++c.display.version;
}

}  // namespace platform
