// Turns the display state into 32-bit pixels at the mode's own resolution:
// mode 13 through its palette, mode 10's levels as greys, mode 0's cells
// through the 9 x 16 glyphs and the text colours. The frame is written
// straight into whatever memory shows it (a texture, the window surface), so
// each mode has a plain loop and, where the processor has wider registers
// (asked once, at run time), a loop that writes 8 to 16 pixels at a time.
// Both give the same pixels; tests compare them.
#include "platform/internal/render.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DUSK_X86 1
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "platform/internal/core.h"
#include "platform/seam/contrast.h"
#include "platform/seam/cpu_features.h"
#include "platform/seam/glyphs.h"
#include "platform/seam/palette.h"

namespace platform {
namespace {

constexpr int cellWidth = textMode.cellWidth;
constexpr int cellHeight = textMode.cellHeight;

std::uint32_t scaled(std::uint8_t sixBits) {
    return (sixBits & 63u) * 255u / 63u;
}

std::uint32_t* rowAt(std::uint32_t* pixels, int pitch, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pitch);
}

struct Palette32 {
    std::uint32_t colours[256];
};

// A colour 0x00RRGGBB in the byte order asked for: the canvas's (red, green,
// blue, an opaque alpha) is a word with the red byte lowest. The colour tables
// are turned, not the pixels, so a frame for the canvas costs no second pass.
constexpr std::uint32_t inBytes(std::uint32_t xrgb, PixelBytes bytes) {
    if (bytes == PixelBytes::xrgb) return xrgb;
    return 0xFF000000u | ((xrgb & 0xFFu) << 16) | (xrgb & 0xFF00u) | ((xrgb >> 16) & 0xFFu);
}

// In the high-contrast look every colour stands out from colour 0, the
// background that clearing leaves.
Palette32 highContrastColours(const Palette32& plain) {
    Palette32 p = plain;
    for (std::size_t i = 1; i < 256; ++i)
        p.colours[i] = standingOut(plain.colours[i], plain.colours[0]);
    return p;
}

void turnTo(PixelBytes bytes, Palette32& p) {
    if (bytes != PixelBytes::xrgb)
        for (std::uint32_t& colour : p.colours) colour = inBytes(colour, bytes);
}

Palette32 mode13Colours(const DisplayState& d, PixelBytes bytes) {
    Palette32 p;
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb6& c = d.palette[i];
        p.colours[i] = (scaled(c.red) << 16) | (scaled(c.green) << 8) | scaled(c.blue);
    }
    if (d.look == Look::plain) {
        turnTo(bytes, p);
        return p;
    }
    // The palette changes seldom (the flames' ramp, a mode change).
    LookedColours& looked = d.highContrastColours;
    if (!looked.valid ||
        std::memcmp(looked.palette.data(), d.palette.data(), sizeof d.palette) != 0) {
        const Palette32 high = highContrastColours(p);
        std::copy(std::begin(high.colours), std::end(high.colours), looked.colours.begin());
        looked.palette = d.palette;
        looked.valid = true;
    }
    std::copy(looked.colours.begin(), looked.colours.end(), std::begin(p.colours));
    turnTo(bytes, p);
    return p;
}

// Mode 10's four levels, level 0 the background.
struct Levels32 {
    std::uint32_t colours[4];
};

Levels32 makeMode10Colours(Look look, PixelBytes bytes) {
    Levels32 levels;
    for (int i = 0; i < 4; ++i) levels.colours[i] = mode10LevelColour(i);
    if (look == Look::highContrast)
        for (int i = 1; i < 4; ++i)
            levels.colours[i] = standingOut(levels.colours[i], levels.colours[0]);
    for (std::uint32_t& colour : levels.colours) colour = inBytes(colour, bytes);
    return levels;
}

// Mode 0's colours of every attribute: the foreground (low four bits) and
// the background (the next three). The high-contrast look lifts a foreground
// that does not stand out from its background.
struct AttributeColours {
    std::uint32_t foreground[256];
    std::uint32_t background[256];
};

AttributeColours makeAttributeColours(Look look, PixelBytes bytes) {
    AttributeColours colours;
    for (int attribute = 0; attribute < 256; ++attribute) {
        const std::uint32_t fg = textAttributeColour(attribute & 15);
        const std::uint32_t bg = textAttributeColour((attribute >> 4) & 7);
        colours.foreground[attribute] =
            inBytes(look == Look::plain ? fg : standingOut(fg, bg), bytes);
        colours.background[attribute] = inBytes(bg, bytes);
    }
    return colours;
}

// A colour table made by `make`, worked out once for each look and byte
// order, each at its first use only: the search for a colour that stands out
// is no work for every present, nor for a run that never takes the
// high-contrast look (for mode 0's 256 attributes it took the page's first
// help page 2 to 3 ms, four times that on a slow phone).
template <typename Table, Table (*make)(Look, PixelBytes), Look look, PixelBytes bytes>
const Table& tableMadeOnce() {
    static const Table table = make(look, bytes);
    return table;
}

template <typename Table, Table (*make)(Look, PixelBytes)>
const Table& tableOf(Look look, PixelBytes bytes) {
    const bool canvas = bytes == PixelBytes::rgba;
    if (look == Look::plain)
        return canvas ? tableMadeOnce<Table, make, Look::plain, PixelBytes::rgba>()
                      : tableMadeOnce<Table, make, Look::plain, PixelBytes::xrgb>();
    return canvas ? tableMadeOnce<Table, make, Look::highContrast, PixelBytes::rgba>()
                  : tableMadeOnce<Table, make, Look::highContrast, PixelBytes::xrgb>();
}

const Levels32& mode10Colours(const DisplayState& d, PixelBytes bytes) {
    return tableOf<Levels32, makeMode10Colours>(d.look, bytes);
}

const AttributeColours& attributeColours(const DisplayState& d, PixelBytes bytes) {
    return tableOf<AttributeColours, makeAttributeColours>(d.look, bytes);
}

// ---- The plain loops, over the rows `first` up to `end` ----

void mode13Plain(const DisplayState& d, std::uint32_t* pixels, int pitch, int first, int end,
                 PixelBytes bytes) {
    const Palette32 p = mode13Colours(d, bytes);
    for (int y = first; y < end; ++y) {
        std::uint32_t* out = rowAt(pixels, pitch, y);
        const std::uint8_t* in = d.video.data() + y * mode13.width;
        for (int x = 0; x < mode13.width; ++x) out[x] = p.colours[in[x]];
    }
}

void mode10Plain(const DisplayState& d, std::uint32_t* pixels, int pitch, int first, int end,
                 PixelBytes bytes) {
    // A table over every byte value keeps the loop a plain lookup, as in mode 13.
    const Levels32& levels = mode10Colours(d, bytes);
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = levels.colours[i & 3];
    for (int y = first; y < end; ++y) {
        std::uint32_t* out = rowAt(pixels, pitch, y);
        const std::uint8_t* in = d.levels.data() + y * mode10Width;
        for (int x = 0; x < mode10Width; ++x) out[x] = colours[in[x]];
    }
}

#if defined(__wasm_simd128__)
// WebAssembly's 128-bit registers, 16 pixels at a time: the four colours as
// the 16 bytes of one register, and each level widened to the indices of its
// colour's four bytes, which one byte shuffle looks up. The page's first
// frame runs in the browser's unoptimised code, which a loop of one pixel a
// step keeps busy far longer.
void mode10Wasm(const DisplayState& d, std::uint32_t* pixels, int pitch, int first, int end,
                PixelBytes bytes) {
    alignas(16) std::uint32_t four[4];
    const Levels32& levels = mode10Colours(d, bytes);  // the look's, as the other loops take them
    for (int i = 0; i < 4; ++i) four[i] = levels.colours[i];
    const v128_t colours = wasm_v128_load(four);
    const v128_t bytesOfWord = wasm_i32x4_splat(0x03020100);
    const v128_t levelBits = wasm_i8x16_splat(3);
    const v128_t fourBytes = wasm_i32x4_splat(0x04040404);
    const auto lookUp = [&](v128_t levels) {
        return wasm_i8x16_swizzle(colours,
                                  wasm_i32x4_add(wasm_i32x4_mul(levels, fourBytes), bytesOfWord));
    };
    static_assert(mode10Width % 16 == 0);
    for (int y = first; y < end; ++y) {
        std::uint32_t* out = rowAt(pixels, pitch, y);
        const std::uint8_t* in = d.levels.data() + y * mode10Width;
        for (int x = 0; x < mode10Width; x += 16) {
            const v128_t levels = wasm_v128_and(wasm_v128_load(in + x), levelBits);
            const v128_t low = wasm_u16x8_extend_low_u8x16(levels);
            const v128_t high = wasm_u16x8_extend_high_u8x16(levels);
            wasm_v128_store(out + x, lookUp(wasm_u32x4_extend_low_u16x8(low)));
            wasm_v128_store(out + x + 4, lookUp(wasm_u32x4_extend_high_u16x8(low)));
            wasm_v128_store(out + x + 8, lookUp(wasm_u32x4_extend_low_u16x8(high)));
            wasm_v128_store(out + x + 12, lookUp(wasm_u32x4_extend_high_u16x8(high)));
        }
    }
}

// Mode 0's cells four pixels a store: each pixel's glyph bit tested in its
// own lane, which picks the foreground or the background colour; a cell row
// of 9 pixels is three stores, pixels 0-3, 4-7 and 5-8 (the last overlapping
// the one before), and a cell is written whole before the next, its 16 rows
// down the picture.
void mode0Wasm(const DisplayState& d, std::uint32_t* pixels, int pitch, int first, int end,
               PixelBytes bytes) {
    static_assert(cellWidth == 9, "three stores of four cover a cell row");
    const v128_t pixels0to3 = wasm_i32x4_make(0x100, 0x80, 0x40, 0x20);
    const v128_t pixels4to7 = wasm_i32x4_make(0x10, 0x08, 0x04, 0x02);
    const v128_t pixels5to8 = wasm_i32x4_make(0x08, 0x04, 0x02, 0x01);
    const v128_t none = wasm_i32x4_splat(0);
    // Looked up before the loop: a call inside it would cost more than a cell row.
    const std::uint16_t* glyphOf[256];
    for (int c = 0; c < 256; ++c) glyphOf[c] = glyphs::vga9x16(static_cast<unsigned char>(c));
    // The look's colours, as the other loops take them: the high-contrast
    // look lifts a pair of text colours that does not stand out.
    const AttributeColours& colours = attributeColours(d, bytes);
    for (int row = first / cellHeight; row * cellHeight < end; ++row) {
        // The cell row's pixel rows that lie from `first` up to `end`.
        const int upper = std::max(first - row * cellHeight, 0);
        const int lower = std::min(end - row * cellHeight, cellHeight);
        std::uint32_t* top = rowAt(pixels, pitch, row * cellHeight + upper);
        for (int col = 0; col < textColumns; ++col) {
            const auto cell = static_cast<std::size_t>(row * textColumns + col);
            const int attribute = d.cellAttributes[cell];
            const v128_t fg = wasm_i32x4_splat(static_cast<int>(colours.foreground[attribute]));
            const v128_t bg = wasm_i32x4_splat(static_cast<int>(colours.background[attribute]));
            const std::uint16_t* glyph = glyphOf[d.cellChars[cell]];
            std::uint32_t* pixel = top + col * cellWidth;
            for (int y = upper; y < lower; ++y) {
                const v128_t bits = wasm_i32x4_splat(glyph[y]);
                const auto ink = [&](v128_t lanes) {
                    return wasm_v128_bitselect(fg, bg,
                                               wasm_i32x4_ne(wasm_v128_and(bits, lanes), none));
                };
                wasm_v128_store(pixel, ink(pixels0to3));
                wasm_v128_store(pixel + 4, ink(pixels4to7));
                wasm_v128_store(pixel + 5, ink(pixels5to8));
                pixel = rowAt(pixel, pitch, 1);
            }
        }
    }
}
#endif

void mode0Plain(const DisplayState& d, std::uint32_t* pixels, int pitch, int first, int end,
                PixelBytes bytes) {
    const AttributeColours& colours = attributeColours(d, bytes);
    for (int row = first / cellHeight; row * cellHeight < end; ++row) {
        // The cell row's pixel rows that lie from `first` up to `end`.
        const int top = std::max(first - row * cellHeight, 0);
        const int bottom = std::min(end - row * cellHeight, cellHeight);
        for (int col = 0; col < textColumns; ++col) {
            const auto cell = static_cast<std::size_t>(row * textColumns + col);
            const int attribute = d.cellAttributes[cell];
            const std::uint32_t fg = colours.foreground[attribute];
            const std::uint32_t bg = colours.background[attribute];
            const std::uint16_t* glyph = glyphs::vga9x16(d.cellChars[cell]);
            for (int y = top; y < bottom; ++y) {
                std::uint32_t* pixel = rowAt(pixels, pitch, row * cellHeight + y) + col * cellWidth;
                const unsigned bits = glyph[y];
                for (int x = 0; x < cellWidth; ++x) pixel[x] = (bits & (0x100u >> x)) ? fg : bg;
            }
        }
    }
}

// ---- The wide loops (x86-64, chosen at run time) ----

#if defined(DUSK_X86)

#define DUSK_MODE13_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// One byte plane of the palette for 64 indices: entries 0-127 and 128-255
// looked up apart, the index's top bit choosing between them.
DUSK_MODE13_TARGET inline __m512i planeOf(const __m512i* table, __m512i index, __mmask64 high) {
    const __m512i low = _mm512_permutex2var_epi8(table[0], index, table[1]);
    const __m512i upper = _mm512_permutex2var_epi8(table[2], index, table[3]);
    return _mm512_mask_blend_epi8(high, low, upper);
}

// 64 pixels at a time: the palette as three 256-byte planes, each looked up
// with two 128-entry byte permutes chosen by the index's top bit; the planes
// are then interleaved into 0x00RRGGBB. The indices are first reordered so
// that the interleave, which works within 16-byte lanes, leaves every group
// of 16 pixels in its place.
DUSK_MODE13_TARGET void mode13Wide(const DisplayState& d, std::uint32_t* pixels, int pitch,
                                   int first, int end) {
    const Palette32 p = mode13Colours(d, PixelBytes::xrgb);  // the fourth byte is made 0
    alignas(64) std::uint8_t planes[3][256];
    for (int i = 0; i < 256; ++i) {
        planes[0][i] = static_cast<std::uint8_t>(p.colours[i]);
        planes[1][i] = static_cast<std::uint8_t>(p.colours[i] >> 8);
        planes[2][i] = static_cast<std::uint8_t>(p.colours[i] >> 16);
    }
    __m512i table[3][4];
    for (int plane = 0; plane < 3; ++plane)
        for (int quarter = 0; quarter < 4; ++quarter)
            table[plane][quarter] = _mm512_load_si512(planes[plane] + 64 * quarter);
    // Byte 16L + 4j + t of the reordered vector is pixel 16j + 4L + t.
    alignas(64) std::uint8_t order[64];
    for (int lane = 0; lane < 4; ++lane)
        for (int j = 0; j < 4; ++j)
            for (int t = 0; t < 4; ++t)
                order[16 * lane + 4 * j + t] = static_cast<std::uint8_t>(16 * j + 4 * lane + t);
    const __m512i reorder = _mm512_load_si512(order);
    const __m512i zero = _mm512_setzero_si512();
    for (int y = first; y < end; ++y) {
        std::uint32_t* out = rowAt(pixels, pitch, y);
        const std::uint8_t* in = d.video.data() + y * mode13.width;
        for (int x = 0; x < mode13.width; x += 64) {
            const __m512i index =
                _mm512_maskz_permutexvar_epi8(~__mmask64{0}, reorder, _mm512_loadu_si512(in + x));
            const __mmask64 high = _mm512_movepi8_mask(index);
            const __m512i blue = planeOf(table[0], index, high);
            const __m512i green = planeOf(table[1], index, high);
            const __m512i red = planeOf(table[2], index, high);
            const __m512i gbLow = _mm512_unpacklo_epi8(blue, green);
            const __m512i gbHigh = _mm512_unpackhi_epi8(blue, green);
            const __m512i rLow = _mm512_unpacklo_epi8(red, zero);
            const __m512i rHigh = _mm512_unpackhi_epi8(red, zero);
            _mm512_storeu_si512(out + x, _mm512_unpacklo_epi16(gbLow, rLow));
            _mm512_storeu_si512(out + x + 16, _mm512_unpackhi_epi16(gbLow, rLow));
            _mm512_storeu_si512(out + x + 32, _mm512_unpacklo_epi16(gbHigh, rHigh));
            _mm512_storeu_si512(out + x + 48, _mm512_unpackhi_epi16(gbHigh, rHigh));
        }
    }
}

// 8 pixels at a time: the levels widened to 32 bits pick their grey with one
// permute from a table of eight (the levels' two bits, repeated).
__attribute__((target("avx2"))) void mode10Wide(const DisplayState& d, std::uint32_t* pixels,
                                                int pitch, int first, int end, PixelBytes bytes) {
    const Levels32& levels = mode10Colours(d, bytes);
    alignas(32) std::uint32_t eight[8];
    for (int i = 0; i < 8; ++i) eight[i] = levels.colours[i & 3];
    const __m256i colours = _mm256_load_si256(reinterpret_cast<const __m256i*>(eight));
    for (int y = first; y < end; ++y) {
        std::uint32_t* out = rowAt(pixels, pitch, y);
        const std::uint8_t* in = d.levels.data() + y * mode10Width;
        for (int x = 0; x < mode10Width; x += 8) {
            const __m256i levels =
                _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                                _mm256_permutevar8x32_epi32(colours, levels));
        }
    }
}

// One cell row of 9 pixels as two overlapping stores of 8 (pixels 0-7 and
// 1-8): each glyph bit is shifted into the sign bit of its pixel, which
// picks the foreground or the background colour. A cell is written whole
// before the next, its 16 rows down the picture.
__attribute__((target("avx2"))) void mode0Wide(const DisplayState& d, std::uint32_t* pixels,
                                               int pitch, int first, int end, PixelBytes bytes) {
    // Pixel x of a cell shows bit 8 - x; shifted by 23 + x it is the sign bit.
    const __m256i firstEight = _mm256_setr_epi32(23, 24, 25, 26, 27, 28, 29, 30);
    const __m256i lastEight = _mm256_setr_epi32(24, 25, 26, 27, 28, 29, 30, 31);
    // Looked up before the loop: a call inside it would cost more than a cell row.
    const std::uint16_t* glyphOf[256];
    for (int c = 0; c < 256; ++c) glyphOf[c] = glyphs::vga9x16(static_cast<unsigned char>(c));
    const AttributeColours& colours = attributeColours(d, bytes);
    for (int row = first / cellHeight; row * cellHeight < end; ++row) {
        // The cell row's pixel rows that lie from `first` up to `end`.
        const int upper = std::max(first - row * cellHeight, 0);
        const int lower = std::min(end - row * cellHeight, cellHeight);
        std::uint32_t* top = rowAt(pixels, pitch, row * cellHeight + upper);
        for (int col = 0; col < textColumns; ++col) {
            const auto cell = static_cast<std::size_t>(row * textColumns + col);
            const int attribute = d.cellAttributes[cell];
            const __m256 fg = _mm256_castsi256_ps(
                _mm256_set1_epi32(static_cast<int>(colours.foreground[attribute])));
            const __m256 bg = _mm256_castsi256_ps(
                _mm256_set1_epi32(static_cast<int>(colours.background[attribute])));
            const std::uint16_t* glyph = glyphOf[d.cellChars[cell]];
            std::uint32_t* pixel = top + col * cellWidth;
            for (int y = upper; y < lower; ++y) {
                // The row in both halves of every lane: the upper copy is
                // shifted out of the lane, the lower one gives the sign bits.
                const __m256i bits = _mm256_set1_epi16(static_cast<short>(glyph[y]));
                const __m256 leftInk = _mm256_castsi256_ps(_mm256_sllv_epi32(bits, firstEight));
                const __m256 rightInk = _mm256_castsi256_ps(_mm256_sllv_epi32(bits, lastEight));
                _mm256_storeu_ps(reinterpret_cast<float*>(pixel),
                                 _mm256_blendv_ps(bg, fg, leftInk));
                _mm256_storeu_ps(reinterpret_cast<float*>(pixel + 1),
                                 _mm256_blendv_ps(bg, fg, rightInk));
                pixel = rowAt(pixel, pitch, 1);
            }
        }
    }
}

#endif

}  // namespace

FrameSize frameSize(int mode) {
    const ModeGeometry& geometry = modeGeometry(mode);
    return {geometry.width, geometry.height};
}

void convertFrame(const DisplayState& display, std::uint32_t* pixels, int pitch,
                  Conversion conversion, PixelBytes bytes) {
    convertRows(display, pixels, pitch, 0, frameSize(display.mode).height, conversion, bytes);
}

void convertRows(const DisplayState& display, std::uint32_t* pixels, int pitch, int first, int end,
                 Conversion conversion, PixelBytes bytes) {
    first = std::max(first, 0);
    end = std::min(end, frameSize(display.mode).height);
    if (first >= end) return;
#if defined(DUSK_X86)
    if (conversion == Conversion::fastest) {
        const CpuFeatures& support = cpuFeatures();
        // Where the processor lacks what a mode's wide loop needs, the plain one below runs.
        switch (display.mode) {
            case 13:
                // Its byte planes make the fourth byte 0: 0x00RRGGBB only.
                if (support.avx512Vbmi && bytes == PixelBytes::xrgb)
                    return mode13Wide(display, pixels, pitch, first, end);
                break;
            case 10:
                if (support.avx2) return mode10Wide(display, pixels, pitch, first, end, bytes);
                break;
            default:
                if (support.avx2) return mode0Wide(display, pixels, pitch, first, end, bytes);
                break;
        }
    }
#else
    (void)conversion;
#endif
    switch (display.mode) {
        case 13: return mode13Plain(display, pixels, pitch, first, end, bytes);
        case 10:
#if defined(__wasm_simd128__)
            if (conversion == Conversion::fastest)
                return mode10Wasm(display, pixels, pitch, first, end, bytes);
#endif
            return mode10Plain(display, pixels, pitch, first, end, bytes);
        default:
#if defined(__wasm_simd128__)
            if (conversion == Conversion::fastest)
                return mode0Wasm(display, pixels, pitch, first, end, bytes);
#endif
            return mode0Plain(display, pixels, pitch, first, end, bytes);
    }
}

void renderFrame(const DisplayState& display, RgbFrame& out, Conversion conversion) {
    const FrameSize size = frameSize(display.mode);
    out.width = size.width;
    out.height = size.height;
    // resize keeps the storage once it is large enough: no allocation per frame
    out.pixels.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    convertFrame(display, out.pixels.data(), size.width * static_cast<int>(sizeof(std::uint32_t)),
                 conversion);
}

void DisplayView::writePixels(std::uint32_t* pixels, int pitch) const {
    convertFrame(*display, pixels, pitch);
}

void DisplayView::writeRows(std::uint32_t* pixels, int pitch, int first, int end,
                            PixelBytes bytes) const {
    convertRows(*display, pixels, pitch, first, end, Conversion::fastest, bytes);
}

void DisplayView::writeTo(RgbFrame& frame) const {
    renderFrame(*display, frame);
}

DisplayView displayView(const DisplayState& display) {
    const FrameSize size = frameSize(display.mode);
    return {&display, size.width, size.height};
}

}  // namespace platform
