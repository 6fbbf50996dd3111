#include "hosts/shared/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "platform/seam/cpu_features.h"

namespace hosts {

namespace {

std::uint32_t* rowOf(const PixelTarget& target, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * target.pitch);
}

// (a x (256 - weight) + b x weight) / 256 in each of the four bytes, as the
// wide loops do, so that a picture in the page's byte order (red first, an
// opaque alpha last) is blended as one in 0x00RRGGBB: bytes 0 and 2 share one
// multiplication, bytes 1 and 3 another.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t even = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
    const std::uint32_t odd = (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) >> 8;
    return (even & 0xFF00FF) | ((odd & 0xFF00FF) << 8);
}

#if defined(__wasm_simd128__)
// WebAssembly's 128-bit registers: four pixels, the byte products widened to
// 16 bits (a x keep + b x weight never passes 65280), and the high byte of
// each sum taken, which is the sum / 256 of every other loop. `keep` and
// `weight` hold 256 - w and w in every byte, so w must lie in 1..255.
inline v128_t blendFourWasm(v128_t a, v128_t b, v128_t keep, v128_t weight) {
    const v128_t low = wasm_i16x8_add(wasm_u16x8_extmul_low_u8x16(a, keep),
                                      wasm_u16x8_extmul_low_u8x16(b, weight));
    const v128_t high = wasm_i16x8_add(wasm_u16x8_extmul_high_u8x16(a, keep),
                                       wasm_u16x8_extmul_high_u8x16(b, weight));
    return wasm_i8x16_shuffle(low, high, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
}
#endif

// The same blend in 16-bit lanes: a x (256 - w) + b x w never passes 65280,
// so the sums, and the pixels, are those of the plain loop.
#if defined(__SSE2__)
inline __m128i blendFour(__m128i a, __m128i b, __m128i keep, __m128i weight) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weight)),
                       8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), weight)),
                       8);
    return _mm_packus_epi16(low, high);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels at a time where the processor has AVX2 (asked once): the same
// 16-bit sums in each half of the register, so the same pixels.
__attribute__((target("avx2"))) int blendRowsWide(const std::uint32_t* a, const std::uint32_t* b,
                                                  std::uint32_t* out, int width,
                                                  std::uint32_t weight) {
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - weight));
    const __m256i share = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
        const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pa, zero), keep),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(pb, zero), share)),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pa, zero), keep),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(pb, zero), share)),
            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
    }
    return x;
}

#endif

void blendRows(const std::uint32_t* __restrict a, const std::uint32_t* __restrict b,
               std::uint32_t* __restrict out, int width, std::uint32_t weight, bool wide) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (wide && platform::cpuFeatures().avx2) x = blendRowsWide(a, b, out, width, weight);
#else
    (void)wide;
#endif
#if defined(__wasm_simd128__)
    // A row is blended only with a weight of 1..255 (0 and 256 are copies).
    const v128_t keep8 = wasm_i8x16_splat(static_cast<std::int8_t>(256 - weight));
    const v128_t weight8 = wasm_i8x16_splat(static_cast<std::int8_t>(weight));
    for (; x + 4 <= width; x += 4)
        wasm_v128_store(
            out + x, blendFourWasm(wasm_v128_load(a + x), wasm_v128_load(b + x), keep8, weight8));
#endif
#if defined(__SSE2__)
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(256 - weight));
    const __m128i weight16 = _mm_set1_epi16(static_cast<short>(weight));
    for (; x + 4 <= width; x += 4) {  // what is left: fewer than 8
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), blendFour(pa, pb, keep16, weight16));
    }
#endif
    for (; x < width; ++x) out[x] = blend(a[x], b[x], weight);
}

#if defined(__x86_64__) || defined(__i386__)
// Eight columns at a time where the processor has AVX2: both source pixels
// of each gathered, the weights widened to every channel of their pixel, and
// the same 16-bit sums as everywhere else.
__attribute__((target("avx2"))) int widenRowWide(const std::uint32_t* source, std::uint32_t* out,
                                                 int width, const int* firsts, const int* seconds,
                                                 const int* weights) {
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i zero = _mm256_setzero_si256();
    const auto* pixels = reinterpret_cast<const int*>(source);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i a = _mm256_i32gather_epi32(
            pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firsts + x)), 4);
        const __m256i b = _mm256_i32gather_epi32(
            pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seconds + x)), 4);
        // Weights w0..w7 as 16-bit lanes: each half of the register holds
        // pixels 0-3 (4-7); unpacking in pairs gives w0 x4, w1 x4 for the
        // low pixels of a half and w2 x4, w3 x4 for its high ones.
        const __m256i w32 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x));
        const __m256i w16 = _mm256_packs_epi32(w32, w32);
        const __m256i pairs = _mm256_unpacklo_epi16(w16, w16);
        const __m256i wLow = _mm256_unpacklo_epi32(pairs, pairs);
        const __m256i wHigh = _mm256_unpackhi_epi32(pairs, pairs);
        const __m256i low = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_sub_epi16(full, wLow)),
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wLow)),
            8);
        const __m256i high = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_sub_epi16(full, wHigh)),
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wHigh)),
            8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(low, high));
    }
    return x;
}
#endif

#if defined(__wasm_simd128__)
// Four pixels each spread over its block of 2 or 4 window pixels.
template <int Factor>
inline void spreadFourWasm(v128_t v, std::uint32_t* out) {
    static_assert(Factor == 2 || Factor == 4);
    if constexpr (Factor == 2) {
        wasm_v128_store(out, wasm_i32x4_shuffle(v, v, 0, 0, 1, 1));
        wasm_v128_store(out + 4, wasm_i32x4_shuffle(v, v, 2, 2, 3, 3));
    } else {
        wasm_v128_store(out, wasm_i32x4_shuffle(v, v, 0, 0, 0, 0));
        wasm_v128_store(out + 4, wasm_i32x4_shuffle(v, v, 1, 1, 1, 1));
        wasm_v128_store(out + 8, wasm_i32x4_shuffle(v, v, 2, 2, 2, 2));
        wasm_v128_store(out + 12, wasm_i32x4_shuffle(v, v, 3, 3, 3, 3));
    }
}
#endif

// Each source pixel as `Factor` window pixels: the rows whose columns all
// fall inside a block.
template <int Factor>
void repeatRow(const std::uint32_t* source, int sourceWidth, std::uint32_t* out) {
    int i = 0;
#if defined(__wasm_simd128__)
    // Four source pixels at a time in WebAssembly, whose plain loop stores
    // one pixel an instruction: each pixel spread over its block by shuffles.
    if constexpr (Factor == 2 || Factor == 4) {
        for (; i + 4 <= sourceWidth; i += 4, out += 4 * Factor) {
            const v128_t v = wasm_v128_load(source + i);
            spreadFourWasm<Factor>(v, out);
        }
    }
#endif
    for (; i < sourceWidth; ++i, out += Factor) {
        const std::uint32_t v = source[i];
        for (int k = 0; k < Factor; ++k) out[k] = v;
    }
}

#if defined(__wasm_simd128__)
// Two source rows blended and each pixel of the blend spread over its block
// of 2 or 4 window pixels in one pass: four source pixels a step, where
// blending the repeated rows would take two or four steps and a second pass.
template <int Factor>
void blendAndRepeatRow(const std::uint32_t* a, const std::uint32_t* b, int sourceWidth,
                       std::uint32_t weight, std::uint32_t* out) {
    static_assert(Factor == 2 || Factor == 4);
    const v128_t keep8 = wasm_i8x16_splat(static_cast<std::int8_t>(256 - weight));
    const v128_t weight8 = wasm_i8x16_splat(static_cast<std::int8_t>(weight));
    int i = 0;
    for (; i + 4 <= sourceWidth; i += 4, out += 4 * Factor) {
        const v128_t v =
            blendFourWasm(wasm_v128_load(a + i), wasm_v128_load(b + i), keep8, weight8);
        spreadFourWasm<Factor>(v, out);
    }
    for (; i < sourceWidth; ++i, out += Factor) {
        const std::uint32_t v = blend(a[i], b[i], weight);
        for (int k = 0; k < Factor; ++k) out[k] = v;
    }
}
#endif

// The same for any factor of 4 or more (the large windows: 8 at 2560 x 1920,
// 12 at 3840 x 2880): each block is written four pixels at a time, its last
// four overlapping the ones before when the factor is no multiple of four,
// so that no store reaches past the block.
void repeatRowAnyFactor(const std::uint32_t* source, int sourceWidth, int factor,
                        std::uint32_t* out) {
#if defined(__SSE2__)
    for (int i = 0; i < sourceWidth; ++i, out += factor) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(source[i]));
        for (int k = 0; k + 4 < factor; k += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + factor - 4), v);
    }
#else
    for (int i = 0; i < sourceWidth; ++i, out += factor) std::fill_n(out, factor, source[i]);
#endif
}

// Whether two rows hold the same pixels. In WebAssembly, where memcmp goes a
// byte at a time, sixteen pixels a step, and out at the first step that
// differs.
bool samePixels(const std::uint32_t* a, const std::uint32_t* b, int width) {
#if defined(__wasm_simd128__)
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const auto differ = [&](int k) {
            return wasm_v128_xor(wasm_v128_load(a + x + k), wasm_v128_load(b + x + k));
        };
        if (wasm_v128_any_true(wasm_v128_or(wasm_v128_or(differ(0), differ(4)),
                                            wasm_v128_or(differ(8), differ(12)))))
            return false;
    }
    for (; x < width; ++x)
        if (a[x] != b[x]) return false;
    return true;
#else
    return std::memcmp(a, b, static_cast<std::size_t>(width) * 4) == 0;
#endif
}

// A row as it is: in WebAssembly too one instruction (the build has its
// bulk-memory copy), which the browser runs as its own copy even before it
// has optimised any of the game's code.
void copyRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, int width) {
    std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
}

// A finished row into the window's memory with stores that go around the
// caches, as a fill of a large window is done: the window's memory is only
// read again by the window system, and a store that first fetches the line it
// writes would move every byte of a large window twice. WebAssembly has no
// such stores: there the row goes in with the bulk-memory copy, which the
// browser runs as its own copy.
void streamRow(const std::uint32_t* from, std::uint32_t* to, int width) {
#if defined(__SSE2__)
    int x = 0;
    for (; x < width && (reinterpret_cast<std::uintptr_t>(to + x) & 15) != 0; ++x) to[x] = from[x];
    for (; x + 4 <= width; x += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
    for (; x < width; ++x) to[x] = from[x];
#else
    copyRow(from, to, width);
#endif
}

// Whether the rows go around the caches: wherever such stores exist
// (x86-64). The window's memory is read next by the window system, in another
// process on another core. Measured under a virtual X server, a present costs
// less so at every size, from 7 % less at 1280 x 960 to a fifth at
// 3840 x 2880 (a benchmark that keeps the memory in its own cache shows the
// opposite, as no one else reads it there).
//
// In WebAssembly each row is finished in a small row of the scaler's own,
// which stays in the nearest cache, and copied into the page's area whole:
// the browser's copy moves a large area's rows at several times the speed of
// the WebAssembly's own stores into it (for 1280 x 960, 0.14 ms against
// 0.25 ms for the same stores straight into the area, in the browser's
// engine).
#if defined(__SSE2__) || defined(__wasm__)
constexpr bool streaming = true;
#else
constexpr bool streaming = false;
#endif

void fill(const PixelTarget& target, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    for (int row = y; row < y + height; ++row)
        std::memset(rowOf(target, row) + x, 0, static_cast<std::size_t>(width) * 4);
}

}  // namespace

void PictureScaler::buildTaps(std::vector<Tap>& taps, int source, int factor, int room) {
    taps.assign(static_cast<std::size_t>(std::max(room, 0)), Tap{});
    const int enlarged = source * factor;
    for (int i = 0; i < room; ++i) {
        // The centre of window pixel i, in pixels of the enlargement.
        double u = (i + 0.5) * enlarged / room - 0.5;
        u = std::clamp(u, 0.0, static_cast<double>(enlarged - 1));
        const int k = static_cast<int>(std::floor(u));
        const int weight = static_cast<int>(std::lround((u - k) * 256.0));
        const int first = k / factor;
        const int second = std::min(k + 1, enlarged - 1) / factor;
        Tap& tap = taps[static_cast<std::size_t>(i)];
        if (first == second || weight == 0)
            tap = {first, first, 0};
        else if (weight == 256)
            tap = {second, second, 0};
        else
            tap = {first, second, weight};
    }
}

void PictureScaler::widenRow(const std::uint32_t* sourceRow, std::uint32_t* out) const {
    const Taps& t = kept[current];
    const int width = static_cast<int>(t.columnFirst.size());
    if (t.columnsAreBlocks) {
        const int sourceWidth = width / t.layout.scaleX;
        switch (t.layout.scaleX) {
            case 1: copyRow(sourceRow, out, width); return;
            case 2: repeatRow<2>(sourceRow, sourceWidth, out); return;
            case 3: repeatRow<3>(sourceRow, sourceWidth, out); return;
            case 4: repeatRow<4>(sourceRow, sourceWidth, out); return;
            case 5: repeatRow<5>(sourceRow, sourceWidth, out); return;
            case 6: repeatRow<6>(sourceRow, sourceWidth, out); return;
            default: repeatRowAnyFactor(sourceRow, sourceWidth, t.layout.scaleX, out); return;
        }
    }
    const int* firsts = t.columnFirst.data();
    const int* seconds = t.columnSecond.data();
    const int* weights = t.columnWeight.data();
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (!plain && platform::cpuFeatures().avx2)
        x = widenRowWide(sourceRow, out, width, firsts, seconds, weights);
#endif
#if defined(__SSE2__)
    // Four columns at a time: their two source pixels fetched one by one,
    // blended in 16-bit lanes (a weight of 0 gives the first pixel as it is).
    const __m128i full = _mm_set1_epi16(256);
    for (; x + 4 <= width; x += 4) {
        const int* f = firsts + x;
        const int* n = seconds + x;
        const auto w = [&](int k) { return static_cast<short>(weights[x + k]); };
        const __m128i a =
            _mm_setr_epi32(static_cast<int>(sourceRow[f[0]]), static_cast<int>(sourceRow[f[1]]),
                           static_cast<int>(sourceRow[f[2]]), static_cast<int>(sourceRow[f[3]]));
        const __m128i b =
            _mm_setr_epi32(static_cast<int>(sourceRow[n[0]]), static_cast<int>(sourceRow[n[1]]),
                           static_cast<int>(sourceRow[n[2]]), static_cast<int>(sourceRow[n[3]]));
        const __m128i low = _mm_setr_epi16(w(0), w(0), w(0), w(0), w(1), w(1), w(1), w(1));
        const __m128i high = _mm_setr_epi16(w(2), w(2), w(2), w(2), w(3), w(3), w(3), w(3));
        const __m128i zero = _mm_setzero_si128();
        const __m128i l = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, low)),
                          _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), low)),
            8);
        const __m128i h = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, high)),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), high)),
            8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(l, h));
    }
#endif
#if defined(__wasm_simd128__)
    // Four columns at a time from one load of the four source pixels that
    // they all sample, each column's two picked out by byte shuffles.
    if (t.columnsInFours) {
        const int* bases = t.groupBase.data();
        const std::uint32_t* firstBytes = t.columnFirstBytes.data();
        const std::uint32_t* secondBytes = t.columnSecondBytes.data();
        const std::uint32_t* weightBytes = t.columnWeightBytes.data();
        const int groups = width / 4;
        for (int g = 0; g < groups; ++g) {
            const v128_t four = wasm_v128_load(sourceRow + bases[g]);
            const v128_t w = wasm_v128_load(weightBytes + 4 * g);
            wasm_v128_store(
                out + 4 * g,
                blendFourWasm(wasm_i8x16_swizzle(four, wasm_v128_load(firstBytes + 4 * g)),
                              wasm_i8x16_swizzle(four, wasm_v128_load(secondBytes + 4 * g)),
                              wasm_i8x16_sub(wasm_i8x16_splat(0), w), w));
        }
        x = 4 * groups;
    }
    // Otherwise their pixels fetched one by one.
    const int* blendSeconds = t.columnBlendSecond.data();
    const std::uint32_t* weightBytes = t.columnWeightBytes.data();
    for (; x + 4 <= width; x += 4) {
        const v128_t a = wasm_u32x4_make(sourceRow[firsts[x]], sourceRow[firsts[x + 1]],
                                         sourceRow[firsts[x + 2]], sourceRow[firsts[x + 3]]);
        const v128_t b =
            wasm_u32x4_make(sourceRow[blendSeconds[x]], sourceRow[blendSeconds[x + 1]],
                            sourceRow[blendSeconds[x + 2]], sourceRow[blendSeconds[x + 3]]);
        const v128_t w = wasm_v128_load(weightBytes + x);
        wasm_v128_store(out + x, blendFourWasm(a, b, wasm_i8x16_sub(wasm_i8x16_splat(0), w), w));
    }
#endif
    for (; x < width; ++x) {
        const std::uint32_t a = sourceRow[firsts[x]];
        out[x] = weights[x] == 0
                     ? a
                     : blend(a, sourceRow[seconds[x]], static_cast<std::uint32_t>(weights[x]));
    }
}

const std::uint32_t* PictureScaler::widenedRow(const std::uint32_t* frame, int frameWidth,
                                               int sourceRow, int keepRow) {
    const Taps& t = kept[current];
    for (int slot = 0; slot < 2; ++slot)
        if (cachedRow[slot] == sourceRow) return cache[slot].data();
    // The rows go down the picture: the upper of the two is no longer needed,
    // unless it is the one the same window row blends with.
    int slot = cachedRow[0] <= cachedRow[1] ? 0 : 1;
    if (cachedRow[slot] == keepRow) slot ^= 1;
    cache[slot].resize(t.columnFirst.size());
    widenRow(frame + static_cast<std::ptrdiff_t>(sourceRow) * frameWidth, cache[slot].data());
    cachedRow[slot] = sourceRow;
    return cache[slot].data();
}

// Rows that repeat the one above are many in a picture (a text row's blank
// pixel rows, the rows of a wall or of the sky): each source row is compared
// once with the row above it as the rows go down the picture, and a run of
// equal rows is widened once, under the number of its first; two of them
// blended are that row as it is (a x (256 - w) + a x w is a x 256). At the
// first row written none above is looked at.
int PictureScaler::firstOfSameRows(const std::uint32_t* frame, int frameWidth, int row) {
    if (row == seenRow) return seenFirst;
    const bool same = seenRow >= 0 && row == seenRow + 1 &&
                      samePixels(frame + static_cast<std::ptrdiff_t>(row - 1) * frameWidth,
                                 frame + static_cast<std::ptrdiff_t>(row) * frameWidth, frameWidth);
    seenRow = row;
    if (!same) seenFirst = row;
    return seenFirst;
}

bool PictureScaler::fitTaps(int frameWidth, int frameHeight, const PixelTarget& target) {
    const int key[4] = {frameWidth, frameHeight, target.width, target.height};
    if (std::equal(key, key + 4, kept[current].sizes)) return false;
    current ^= 1;
    if (!std::equal(key, key + 4, kept[current].sizes)) {
        makeTaps(kept[current], frameWidth, frameHeight, target);
        std::copy(key, key + 4, kept[current].sizes);
    }
    return true;
}

void PictureScaler::makeTaps(Taps& t, int frameWidth, int frameHeight, const PixelTarget& target) {
    t.layout = layOutPicture(target.width, target.height, frameWidth, frameHeight);
    std::vector<Tap> columns;
    buildTaps(columns, frameWidth, t.layout.scaleX, t.layout.area.width);
    t.columnFirst.resize(columns.size());
    t.columnSecond.resize(columns.size());
    t.columnWeight.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        t.columnFirst[i] = columns[i].first;
        t.columnSecond[i] = columns[i].second;
        t.columnWeight[i] = columns[i].weight;
    }
#if defined(__wasm_simd128__)
    t.columnBlendSecond.resize(columns.size());
    t.columnWeightBytes.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const bool copy = columns[i].weight == 0;
        t.columnBlendSecond[i] = copy ? columns[i].first : columns[i].second;
        t.columnWeightBytes[i] =
            (copy ? 128u : static_cast<std::uint32_t>(columns[i].weight)) * 0x01010101u;
    }
    // Each four columns sample four source pixels in a row or fewer, as an
    // enlargement does unless it is nearly none: their bytes are picked from
    // one load of those four. Where some four do not, every column fetches
    // its pixels.
    // A column's shuffle word: the byte indices of its pixel's four bytes.
    const std::size_t groups = columns.size() / 4;
    t.groupBase.resize(groups);
    t.columnFirstBytes.resize(4 * groups);
    t.columnSecondBytes.resize(4 * groups);
    t.columnsInFours = frameWidth >= 4;
    for (std::size_t i = 0; i < 4 * groups && t.columnsInFours; ++i) {
        const std::size_t g = i / 4;
        if (i % 4 == 0) t.groupBase[g] = std::min(t.columnFirst[i], frameWidth - 4);
        const int first = t.columnFirst[i] - t.groupBase[g];
        const int second = t.columnBlendSecond[i] - t.groupBase[g];
        t.columnsInFours = first >= 0 && first <= 3 && second >= 0 && second <= 3;
        t.columnFirstBytes[i] = static_cast<std::uint32_t>(first) * 0x04040404u + 0x03020100u;
        t.columnSecondBytes[i] = static_cast<std::uint32_t>(second) * 0x04040404u + 0x03020100u;
    }
#endif
    // The enlargement fits the area's width exactly: every column a plain copy.
    t.columnsAreBlocks = t.layout.scaledWidth == t.layout.area.width;
    buildTaps(t.rows, frameHeight, t.layout.scaleY, t.layout.area.height);
}

void PictureScaler::writeRows(const std::uint32_t* frame, int frameWidth, const PixelTarget& target,
                              int first, int end) {
    const Taps& t = kept[current];
    cachedRow[0] = cachedRow[1] = -1;  // a new frame: nothing widened yet
    seenRow = seenFirst = -1;
    const PixelRect& a = t.layout.area;
    if (streaming) blended.resize(static_cast<std::size_t>(a.width));
    for (int y = first; y < end; ++y) {
        const Tap& tap = t.rows[static_cast<std::size_t>(y)];
        std::uint32_t* out = rowOf(target, a.y + y) + a.x;
        const int upperRow = firstOfSameRows(frame, frameWidth, tap.first);
        const int lowerRow = firstOfSameRows(frame, frameWidth, tap.second);
        if (tap.weight == 0 || upperRow == lowerRow) {
            const std::uint32_t* top = widenedRow(frame, frameWidth, upperRow, -1);
            if (streaming)
                streamRow(top, out, a.width);
            else
                copyRow(top, out, a.width);
        } else if (t.columnsAreBlocks) {
            // Every column repeats a source pixel: blending the two source
            // rows and then repeating gives the same pixels as repeating
            // both and blending, for a fraction of the work.
            const auto weight = static_cast<std::uint32_t>(tap.weight);
            const std::uint32_t* upper =
                frame + static_cast<std::ptrdiff_t>(tap.first) * frameWidth;
            const std::uint32_t* lower =
                frame + static_cast<std::ptrdiff_t>(tap.second) * frameWidth;
#if defined(__wasm_simd128__)
            if (t.layout.scaleX == 2 || t.layout.scaleX == 4) {
                if (t.layout.scaleX == 2)
                    blendAndRepeatRow<2>(upper, lower, frameWidth, weight, blended.data());
                else
                    blendAndRepeatRow<4>(upper, lower, frameWidth, weight, blended.data());
                streamRow(blended.data(), out, a.width);
                continue;
            }
#endif
            narrow.resize(static_cast<std::size_t>(frameWidth));
            blendRows(upper, lower, narrow.data(), frameWidth, weight, !plain);
            if (streaming) {
                widenRow(narrow.data(), blended.data());
                streamRow(blended.data(), out, a.width);
            } else {
                widenRow(narrow.data(), out);
            }
        } else {
            const std::uint32_t* top = widenedRow(frame, frameWidth, upperRow, -1);
            const std::uint32_t* bottom = widenedRow(frame, frameWidth, lowerRow, upperRow);
            const auto weight = static_cast<std::uint32_t>(tap.weight);
            if (streaming) {
                blendRows(top, bottom, blended.data(), a.width, weight, !plain);
                streamRow(blended.data(), out, a.width);
            } else {
                blendRows(top, bottom, out, a.width, weight, !plain);
            }
        }
    }
#if defined(__SSE2__)
    // The streamed rows are in memory before the window system is told of them.
    _mm_sfence();
#endif
}

void PictureScaler::scale(const std::uint32_t* frame, int frameWidth, int frameHeight,
                          const PixelTarget& target, bool clearBars) {
    if (frameWidth <= 0 || frameHeight <= 0 || target.width <= 0 || target.height <= 0) return;
    fitTaps(frameWidth, frameHeight, target);
    const PixelRect& a = kept[current].layout.area;
    writeRows(frame, frameWidth, target, 0, a.height);
    if (clearBars) {
        fill(target, 0, 0, target.width, a.y);                                          // above
        fill(target, 0, a.y + a.height, target.width, target.height - a.y - a.height);  // below
        fill(target, 0, a.y, a.x, a.height);                                            // left
        fill(target, a.x + a.width, a.y, target.width - a.x - a.width, a.height);       // right
    }
}

RowSpan PictureScaler::scaleRows(const std::uint32_t* frame, int frameWidth, int frameHeight,
                                 const PixelTarget& target, int firstRow, int lastRow) {
    if (frameWidth <= 0 || frameHeight <= 0 || target.width <= 0 || target.height <= 0) return {};
    const bool newSizes = fitTaps(frameWidth, frameHeight, target);
    const Taps& t = kept[current];
    const PixelRect& a = t.layout.area;
    if (newSizes) {
        // Sizes of their own: the target holds nothing of these taps yet.
        writeRows(frame, frameWidth, target, 0, a.height);
        return {a.y, a.height};
    }
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, frameHeight - 1);
    // A window row samples the source rows tap.first to tap.second (the
    // same row where nothing is blended); the rows whose pair meets the band
    // follow one another, as the taps go down the picture.
    const auto meetsBand = [&](const Tap& tap) {
        return tap.first <= lastRow && tap.second >= firstRow;
    };
    const auto top = std::find_if(t.rows.begin(), t.rows.end(), meetsBand);
    if (firstRow > lastRow || top == t.rows.end()) return {a.y, 0};
    const auto bottom = std::find_if(t.rows.rbegin(), t.rows.rend(), meetsBand).base();
    const int first = static_cast<int>(top - t.rows.begin());
    const int end = static_cast<int>(bottom - t.rows.begin());
    writeRows(frame, frameWidth, target, first, end);
    return {a.y + first, end - first};
}

}  // namespace hosts
