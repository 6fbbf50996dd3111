/*
 * Turns a picture back into text by cutting it into character cells and looking up each cell's
 * pattern of lit pixels in a map built from the platform's glyph tables. A caller picks a mode,
 * supplies a predicate for lit pixels and gets the rows from readCells; readPpm and isLit serve
 * callers whose picture is a file. Matching is exact, so a single wrong pixel makes a cell
 * unreadable. Nothing is kept between calls: readCells builds the map anew each time.
 */
#include "tests/support/screen_text.h"

#include <fstream>
#include <map>

#include "platform/cp437.h"
#include "platform/internal/text_rows.h"
#include "platform/seam/glyphs.h"

namespace test {

namespace {

constexpr int textRows = 25;
// A channel has to exceed this, so 0x40 still counts as dark and 0x41 as lit.
constexpr int litLevel = 0x40;

// One cell's rows of lit pixels, leftmost pixel in the highest used bit.
using CellBits = std::array<std::uint16_t, 16>;

// Rows below the mode's cell height stay zero, as they do in readCells, so the whole arrays can be
// compared.
CellBits glyphBits(const TextMode& mode, int code) {
    CellBits bits{};
    const auto c = static_cast<unsigned char>(code);
    for (int y = 0; y < mode.cellHeight; ++y) {
        const auto row = static_cast<std::size_t>(y);
        if (mode.number == 0)
            bits[row] = platform::glyphs::vga9x16(c)[y] & 0x1FF;
        else if (mode.number == 10)
            bits[row] = platform::glyphs::ega8x14(c)[y];
        else
            bits[row] = platform::glyphs::bios8x8(c)[y];
    }
    return bits;
}

std::map<CellBits, int> glyphCodes(const TextMode& mode) {
    std::map<CellBits, int> codes;
    for (int i = 0; i < 256; ++i) {
        const int code = (i + 32) % 256;  // 32..255 first, then 0..31
        // emplace keeps the first code for a pattern: 32 claims the blank at i = 0, and 255 and 0,
        // tried later, are dropped.
        codes.emplace(glyphBits(mode, code), code);
    }
    return codes;
}

}  // namespace

const TextMode* textModeNamed(std::string_view number) {
    for (const TextMode& mode : textModes)
        if (number == std::to_string(mode.number)) return &mode;
    return nullptr;
}

bool isLit(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > litLevel || ((rgb >> 8) & 0xFF) > litLevel ||
           (rgb & 0xFF) > litLevel;
}

std::string readCells(const TextMode& mode, const std::function<bool(int, int)>& lit) {
    const std::map<CellBits, int> codes = glyphCodes(mode);
    // Nine-pixel cells give 0x100: x = 0 sets that bit and x = 8 sets bit 0, the layout glyphBits
    // uses.
    const int highBit = 1 << (mode.cellWidth - 1);
    std::string text;
    for (int row = 0; row < textRows; ++row) {
        std::string line;
        for (int col = 0; col < mode.columns; ++col) {
            CellBits bits{};
            for (int y = 0; y < mode.cellHeight; ++y)
                for (int x = 0; x < mode.cellWidth; ++x)
                    if (lit(col * mode.cellWidth + x, row * mode.cellHeight + y))
                        bits[static_cast<std::size_t>(y)] |=
                            static_cast<std::uint16_t>(highBit >> x);
            const auto found = codes.find(bits);
            char32_t u = U'\uFFFD';
            if (found != codes.end())
                u = found->second == 0
                        ? U' '
                        : platform::cp437ToUnicode[static_cast<std::size_t>(found->second)];
            platform::appendUtf8(line, u);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line;
        text += '\n';
    }
    return text;
}

bool readPpm(const char* path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    if (!in || magic != "P6" || (maxValue != 255 && maxValue != 65535) || picture.width <= 0 ||
        picture.height <= 0)
        return false;
    in.get();  // the one whitespace byte before the samples
    // 16-bit samples come most significant byte first; that byte is enough.
    const std::size_t bytesPerSample = maxValue == 255 ? 1 : 2;
    const std::size_t count =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::vector<unsigned char> bytes(count * 3 * bytesPerSample);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file cut short fails here, after width and height were already overwritten, so the picture
    // means nothing when the result is false.
    if (!in) return false;
    // Counts samples, not bytes: at two bytes each, sample 3 is byte 6, its high byte.
    auto sample = [&](std::size_t i) { return std::uint32_t{bytes[i * bytesPerSample]}; };
    picture.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        picture.pixels[i] = (sample(3 * i) << 16) | (sample(3 * i + 1) << 8) | sample(3 * i + 2);
    return true;
}

}  // namespace test
