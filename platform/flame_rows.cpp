// The flames' pass over the frame buffer, in three loops that give the same
// pixels and leave the generator in the same state: the random numbers go to
// the same pixels in the same order, right to left along each row from the
// bottom row up.
//  - plain: every pixel tested, one draw per lit pixel;
//  - sixteen at a time (SSE2): most of a region is dark on any pass, so 64
//    and then 16 bytes are tested together and only the lit ones are worked;
//  - numbers sixteen at a time (AVX2): the generator is a linear congruence,
//    so the state k draws ahead is a^k x + c_k (mod 2^24). Each block of 16
//    pixels counts its lit pixels from the right, gives the one of rank k the
//    state a^k x + c_k, and moves the generator past all of them with one
//    step of a^n, c_n: one multiplication per block on the generator's
//    chain, not one per lit pixel.
#include "platform/flame_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstdint>

#include "platform/internal/canvas.h"
#include "platform/internal/core.h"
#include "platform/internal/flame_kernels.h"
#include "platform/internal/generator_step.h"
#include "platform/modes.h"
#include "platform/program_end.h"
#include "platform/seam/cpu_features.h"

namespace platform {

namespace {

constexpr int rowBytes = mode13.width;

struct Pass {
    std::uint8_t* video;
    FlameRows rows;
    std::uint32_t generator;
    bool wrote = false;

    // A lit pixel writes itself, 0 to darkening - 1 steps darker, into the pixel above.
    void burn(const std::uint8_t* row, std::uint8_t* above, int x) {
        const int v = row[x] - randomBelow(generator, rows.darkening);
        above[x] = static_cast<std::uint8_t>(v < 0 ? 0 : v);
        wrote = true;
    }
    // From x down to xEnd, a pixel at a time.
    void burnPlain(const std::uint8_t* row, std::uint8_t* above, int x) {
        for (; x >= rows.xEnd; --x)
            if (row[x] != 0) burn(row, above, x);  // an extinct flame leaves what lies above it
    }
};

void passPlain(Pass& p) {
    for (int y = p.rows.yStart; y >= p.rows.yTop; --y)
        p.burnPlain(p.video + rowBytes * y, p.video + rowBytes * (y - 1), p.rows.xStart);
}

#if defined(__SSE2__)
void passSixteenAtATime(Pass& p) {
    const int xEnd = p.rows.xEnd;
    const __m128i dark = _mm_setzero_si128();
    for (int y = p.rows.yStart; y >= p.rows.yTop; --y) {
        const std::uint8_t* row = p.video + rowBytes * y;
        std::uint8_t* above = p.video + rowBytes * (y - 1);
        int x = p.rows.xStart;
        for (; x - 15 >= xEnd; x -= 16) {
            // Long dark stretches (above the flames, between them) go 64 at a time.
            while (x - 63 >= xEnd) {
                const auto* at = reinterpret_cast<const __m128i*>(row + x - 63);
                const __m128i any =
                    _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                 _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, dark)) != 0xFFFF) break;
                x -= 64;
            }
            if (x - 15 < xEnd) break;
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 15));
            // The bytes in reverse order, so that bit i of the mask is the pixel
            // at x - i: the lowest bit set is the next pixel to work, and taking
            // it off is one instruction, not a chain of them.
            __m128i reversed = _mm_shuffle_epi32(block, 0x1B);
            reversed = _mm_shufflehi_epi16(_mm_shufflelo_epi16(reversed, 0xB1), 0xB1);
            reversed = _mm_or_si128(_mm_slli_epi16(reversed, 8), _mm_srli_epi16(reversed, 8));
            unsigned lit =
                ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(reversed, dark))) & 0xFFFFu;
            for (; lit != 0; lit &= lit - 1) p.burn(row, above, x - __builtin_ctz(lit));
        }
        p.burnPlain(row, above, x);
    }
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// a^k and c_k for k = 0..16 draws ahead: the state after k steps from x is
// a^k x + c_k (mod 2^24).
struct JumpAhead {
    std::array<std::uint32_t, 17> multiplier{};
    std::array<std::uint32_t, 17> increment{};
};

constexpr JumpAhead makeJumpAhead() {
    JumpAhead j;
    j.multiplier[0] = 1;
    j.increment[0] = 0;
    for (int k = 1; k <= 16; ++k) {
        // One more step after k - 1: a (a^(k-1) x + c_(k-1)) + c.
        j.multiplier[k] = (j.multiplier[k - 1] * 0xFD43FDu) & 0xFFFFFFu;
        j.increment[k] = (nextRandomState(j.increment[k - 1]));
    }
    return j;
}

constexpr JumpAhead jumpAhead = makeJumpAhead();

// The multipliers and increments for ranks 0-3 and 8-11 (1..4 and 9..12
// draws ahead) in one register and ranks 4-7 and 12-15 in the other: packed
// to 16 bits in their two halves, they come out in rank order.
struct RankTables {
    __m256i multiplierLow, multiplierHigh, incrementLow, incrementHigh;
};

__attribute__((target("avx2"))) inline __m256i ranksFrom(const std::uint32_t* table, int first) {
    return _mm256_setr_epi32(
        static_cast<int>(table[first + 1]), static_cast<int>(table[first + 2]),
        static_cast<int>(table[first + 3]), static_cast<int>(table[first + 4]),
        static_cast<int>(table[first + 9]), static_cast<int>(table[first + 10]),
        static_cast<int>(table[first + 11]), static_cast<int>(table[first + 12]));
}

// randomBelow(darkening) for 8 draws ahead of the generator's state `x`:
// INT(state / 2^24 x darkening), exact in 32 bits for darkening <= 256.
__attribute__((target("avx2"))) inline __m256i numbersAhead(__m256i multiplier, __m256i increment,
                                                            __m256i x, __m256i darkening) {
    const __m256i state =
        _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(multiplier, x), increment),
                         _mm256_set1_epi32(0xFFFFFF));
    return _mm256_srli_epi32(_mm256_mullo_epi32(state, darkening), 24);
}

__attribute__((target("avx2,popcnt"))) void passNumbersSixteenAtATime(Pass& p) {
    const int xEnd = p.rows.xEnd;
    const __m256i darkening = _mm256_set1_epi32(p.rows.darkening);
    const RankTables tables{
        ranksFrom(jumpAhead.multiplier.data(), 0), ranksFrom(jumpAhead.multiplier.data(), 4),
        ranksFrom(jumpAhead.increment.data(), 0), ranksFrom(jumpAhead.increment.data(), 4)};
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    // The bytes 0..15, to mask off the pixels of the last block left of xEnd.
    const __m128i offsets = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    std::uint32_t generator = p.generator;
    bool wrote = false;
    for (int y = p.rows.yStart; y >= p.rows.yTop; --y) {
        const std::uint8_t* row = p.video + rowBytes * y;
        std::uint8_t* above = p.video + rowBytes * (y - 1);
        int x = p.rows.xStart;
        // Blocks of 16 ending at x; the last one may reach left of xEnd, but
        // never before the frame buffer's start (the row above the first
        // row is never written).
        for (; x >= xEnd && x - 15 + rowBytes * (y - 1) >= 0; x -= 16) {
            // Two dark blocks are passed over together.
            if (x - 31 >= xEnd) {
                const __m256i pair =
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x - 31));
                if (_mm256_testz_si256(pair, pair)) {
                    x -= 16;
                    continue;
                }
            }
            const int base = x - 15;
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + base));
            __m128i dark = _mm_cmpeq_epi8(block, zero);
            if (base < xEnd)  // the pixels left of xEnd count as dark
                dark = _mm_or_si128(
                    dark, _mm_cmplt_epi8(offsets, _mm_set1_epi8(static_cast<char>(xEnd - base))));
            const unsigned litMask = ~static_cast<unsigned>(_mm_movemask_epi8(dark)) & 0xFFFFu;
            if (litMask == 0) continue;
            // Each byte: the lit pixels at its offset and right of it, so the
            // rank (from 1) of a lit pixel in the right-to-left order.
            __m128i count = _mm_add_epi8(dark, one);  // 1 where lit
            count = _mm_add_epi8(count, _mm_srli_si128(count, 1));
            count = _mm_add_epi8(count, _mm_srli_si128(count, 2));
            count = _mm_add_epi8(count, _mm_srli_si128(count, 4));
            count = _mm_add_epi8(count, _mm_srli_si128(count, 8));
            const int lits = __builtin_popcount(litMask);
            const __m128i rank = _mm_sub_epi8(count, one);  // 0-based; only lit bytes are used
            // The numbers of the next 16 draws, in the order they are drawn,
            // and each lit pixel's own by its rank: they depend only on the
            // generator, not on which pixels are lit.
            const __m256i from = _mm256_set1_epi32(static_cast<int>(generator));
            const __m256i low =
                numbersAhead(tables.multiplierLow, tables.incrementLow, from, darkening);
            const __m256i high =
                numbersAhead(tables.multiplierHigh, tables.incrementHigh, from, darkening);
            const __m256i words = _mm256_packus_epi32(low, high);
            const __m128i drawn =
                _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
            const __m128i numbers = _mm_shuffle_epi8(drawn, rank);
            // Never below 0: a saturating subtraction.
            const __m128i burnt = _mm_subs_epu8(block, numbers);
            auto* target = reinterpret_cast<__m128i*>(above + base);
            _mm_storeu_si128(target, _mm_blendv_epi8(burnt, _mm_loadu_si128(target), dark));
            generator = (generator * jumpAhead.multiplier[static_cast<std::size_t>(lits)] +
                         jumpAhead.increment[static_cast<std::size_t>(lits)]) &
                        0xFFFFFFu;
            wrote = true;
        }
        if (x >= xEnd) {  // a block that would start before the frame buffer: one by one
            p.generator = generator;
            p.burnPlain(row, above, x);
            generator = p.generator;
        }
    }
    p.generator = generator;
    p.wrote = p.wrote || wrote;
}

#endif

}  // namespace

bool flameKernelRuns(FlameKernel kernel, [[maybe_unused]] const CpuFeatures& features) {
    switch (kernel) {
        case FlameKernel::plain: return true;
        case FlameKernel::sixteenAtATime:
#if defined(__SSE2__)
            return features.sse2;
#else
            return false;
#endif
        case FlameKernel::numbersSixteenAtATime:
#if defined(__x86_64__) || defined(__i386__)
            return features.avx2 && features.popcnt;  // as that loop is built for
#else
            return false;
#endif
    }
    return false;
}

FlameKernel widestFlameKernel(const CpuFeatures& features) {
    for (const FlameKernel kernel :
         {FlameKernel::numbersSixteenAtATime, FlameKernel::sixteenAtATime})
        if (flameKernelRuns(kernel, features)) return kernel;
    return FlameKernel::plain;
}

bool flameKernelAvailable(FlameKernel kernel) {
    return flameKernelRuns(kernel, cpuFeatures());
}

void flamePassWith(FlameRows rows, FlameKernel kernel) {
    countCall();
    Core& c = core();
    // Every byte read and written lies in the frame buffer, as peekVideo and
    // pokeVideo would demand.
    const int bufferRows = videoBytes / rowBytes;
    if (rows.xEnd < 0 || rows.xStart >= rowBytes || rows.yStart >= bufferRows || rows.yTop < 1 ||
        rows.darkening < 2 || rows.darkening > 256)
        fatalError("Illegal function call");
    // The generator's state in a register for the whole pass, stored back after it.
    Pass pass{c.display.video.data(), rows, c.random.x};
    if (!flameKernelAvailable(kernel)) kernel = FlameKernel::plain;
    switch (kernel) {
        case FlameKernel::plain: passPlain(pass); break;
        case FlameKernel::sixteenAtATime:
#if defined(__SSE2__)
            passSixteenAtATime(pass);
#endif
            break;
        case FlameKernel::numbersSixteenAtATime:
#if defined(__x86_64__) || defined(__i386__)
            passNumbersSixteenAtATime(pass);
#endif
            break;
    }
    c.random.x = pass.generator;
    if (pass.wrote && c.display.mode == 13) {
        // The rows are worked from xStart down to xEnd; each pixel writes
        // into the one above it.
        markPictured(c.display, rows.xEnd, rows.yTop - 1, rows.xStart, rows.yStart - 1);
        ++c.display.version;
    }
}

void flamePass(FlameRows rows) {
    static const FlameKernel widest = widestFlameKernel(cpuFeatures());
    flamePassWith(rows, widest);
}

}  // namespace platform
