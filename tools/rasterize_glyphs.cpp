// Build step: turns the three PC ROM fonts into the glyph tables compiled
// into the program, so that nothing is read at run time.
//
//   rasterize-glyphs BIOS.ttf EGA8.ttf VGA9.ttf out.inc
//
// The outlines are pixel-exact at their native sizes (8 px per em for the
// 8 x 8 font, 16 px per em for the 8 x 14 and 9 x 16 fonts). Each glyph is
// rendered in monochrome and set into its cell by its bearing against the
// font's ascender, which puts the baseline where the ROM had it; block and
// line-drawing glyphs then fill their cells edge to edge and join their
// neighbours.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct FontCells {
    const char* path;
    int pixelsPerEm;
    int cellWidth;
    int cellHeight;
    const char* arrayName;
    const char* rowType;
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "rasterize-glyphs: %s\n", message.c_str());
    std::exit(1);
}

// One cell: cellHeight rows, the leftmost pixel in the highest of cellWidth bits.
using Cell = std::vector<std::uint32_t>;

Cell rasterize(FT_Face face, const FontCells& font, char32_t codePoint, int code) {
    Cell cell(static_cast<std::size_t>(font.cellHeight), 0);
    if (codePoint == 0) return cell;  // code 0 shows nothing

    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "%s has no glyph for code %d (U+%04X)", font.path, code,
                      static_cast<unsigned>(codePoint));
        fail(text);
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        fail(std::string("cannot render a glyph of ") + font.path);

    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0)
        fail(std::string("not a monochrome bitmap from ") + font.path);

    // The ascender in whole pixels at this size: the distance from the top of
    // the cell to the baseline.
    const long ascender =
        (static_cast<long>(face->ascender) * font.pixelsPerEm + face->units_per_EM / 2) /
        face->units_per_EM;

    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const long y = ascender - slot->bitmap_top + static_cast<long>(r);
        if (y < 0 || y >= font.cellHeight) continue;
        const unsigned char* row = bitmap.buffer + static_cast<long>(r) * bitmap.pitch;
        for (unsigned c = 0; c < bitmap.width; ++c) {
            if ((row[c / 8] & (0x80u >> (c % 8))) == 0) continue;
            const long x = slot->bitmap_left + static_cast<long>(c);
            if (x < 0 || x >= font.cellWidth) continue;
            cell[static_cast<std::size_t>(y)] |= 1u << (font.cellWidth - 1 - x);
        }
    }
    return cell;
}

void writeFont(FT_Library library, const FontCells& font, std::ostringstream& out) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, font.path, 0, &face) != 0)
        fail(std::string("cannot open font ") + font.path);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.pixelsPerEm)) != 0)
        fail(std::string("cannot size font ") + font.path);

    out << "// " << font.cellWidth << " x " << font.cellHeight << " cells\n";
    out << "constexpr " << font.rowType << " " << font.arrayName << "[256][" << font.cellHeight
        << "] = {\n";
    for (int code = 0; code < 256; ++code) {
        const Cell cell =
            rasterize(face, font, platform::cp437ToUnicode[static_cast<std::size_t>(code)], code);
        out << "    {";
        for (std::size_t r = 0; r < cell.size(); ++r) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%03X", cell[r]);
            out << (r ? ", " : "") << hex;
        }
        out << "},  // " << code << "\n";
    }
    out << "};\n\n";
    FT_Done_Face(face);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) fail("usage: rasterize-glyphs BIOS.ttf EGA8.ttf VGA9.ttf out.inc");

    const FontCells fonts[] = {
        {argv[1], 8, 8, 8, "bios8x8Rows", "std::uint8_t"},
        {argv[2], 16, 8, 14, "ega8x14Rows", "std::uint8_t"},
        {argv[3], 16, 9, 16, "vga9x16Rows", "std::uint16_t"},
    };

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) fail("cannot start FreeType");

    std::ostringstream out;
    out << "// Generated at build time by rasterize-glyphs from the PC ROM fonts; do not edit.\n"
           "// Fonts: CC BY-SA 4.0.\n\n";
    for (const FontCells& font : fonts) writeFont(library, font, out);
    FT_Done_FreeType(library);

    // Written in one go, so that an interrupted build leaves no half table.
    const std::string target = argv[4];
    const std::string temporary = target + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) fail("cannot write " + target);
    return 0;
}
