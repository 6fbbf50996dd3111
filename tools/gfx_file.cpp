/*
 * Converts pictures between three forms: a text source, the memory-image bytes the game loads, and
 * an indexed PNG. Text is parsed into a Picture, which encoding turns into bytes; decoding turns
 * such bytes back into a Picture, which can then be written as a PNG under a given palette.
 * Picture is the one type all the steps share, and its pixel vector has to hold exactly width
 * times height indices, row by row. No state is kept between calls, and unusable input or a failed
 * write ends in a FormatError rather than a partial result.
 */
#include "tools/gfx_file.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <memory>

namespace gfx {
namespace {

// One marker byte, then three 16-bit fields: segment, offset and data length.
constexpr std::size_t headerBytes = 7;
constexpr int screenWidth = 320;
constexpr int screenHeight = 200;

// Takes a line number counted from 1. Parsing code relies on this never returning: it goes on to
// use the value it has just checked.
[[noreturn]] void fail(int line, const std::string& why) {
    throw FormatError("line " + std::to_string(line) + ": " + why);
}

// The views point into the caller's text, which must outlive them. A final newline adds no empty
// line: "a\nb\n" gives two lines, as "a\nb" does. One trailing carriage return is dropped, so
// sources with Windows line ends measure the same width.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) result.push_back(line.substr(start, i - start));
    }
    return result;
}

// At most three digits are accepted, so the value cannot pass 999 and the sum cannot overflow
// before the range check. Leading zeros are fine: "007" is 7.
int paletteIndex(std::string_view word, int line) {
    if (word.empty() || word.size() > 3) fail(line, "a colour index must be 0..255");
    int value = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') fail(line, "a colour index must be 0..255");
        value = value * 10 + (ch - '0');
    }
    if (value > 255) fail(line, "a colour index must be 0..255");
    return value;
}

// Low byte first; bits above the sixteenth are dropped, so callers check the range beforehand.
void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Does no bounds check: the caller must know that at + 1 lies inside the bytes.
unsigned get16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

}  // namespace

Picture parsePictureText(std::string_view text) {
    const std::vector<std::string_view> lines = splitLines(text);
    // A space or tab can never be a key, because words() splits on them; a pixel row containing
    // one is therefore rejected.
    std::map<char, int> legend;
    std::size_t row = 0;
    for (; row < lines.size(); ++row) {
        const int line = static_cast<int>(row) + 1;
        const std::vector<std::string_view> w = words(lines[row]);
        if (w.empty() || w[0].front() == '#') continue;
        if (w[0] == "pixels" && w.size() == 1) break;
        if (w[0] != "colour" || w.size() != 3 || w[1].size() != 1)
            fail(line, "expected `colour <character> <index>` or `pixels`");
        const char ch = w[1][0];
        if (legend.contains(ch)) fail(line, std::string("colour '") + ch + "' is given twice");
        legend[ch] = paletteIndex(w[2], line);
    }
    if (row == lines.size()) fail(static_cast<int>(row), "no `pixels` line");

    // The rows run to the end; blank lines after the last row are allowed.
    std::size_t first = row + 1;
    // Only truly empty lines are trimmed. One holding spaces still counts as a row, and so does an
    // empty line between rows, which then fails the width check.
    std::size_t last = lines.size();
    while (last > first && lines[last - 1].empty()) --last;
    if (last == first) fail(static_cast<int>(row) + 1, "no pixel rows");

    Picture picture;
    // The first row sets the width for all others. It cannot end up as 0: the last row is not
    // empty, so an empty first row makes a later one fail.
    picture.width = static_cast<int>(lines[first].size());
    picture.height = static_cast<int>(last - first);
    if (picture.width > screenWidth || picture.height > screenHeight)
        fail(static_cast<int>(first) + 1, "the picture is larger than the 320 x 200 screen");
    for (std::size_t r = first; r < last; ++r) {
        const int line = static_cast<int>(r) + 1;
        if (lines[r].size() != static_cast<std::size_t>(picture.width))
            fail(line,
                 "every pixel row must be " + std::to_string(picture.width) + " characters wide");
        for (char ch : lines[r]) {
            const auto found = legend.find(ch);
            if (found == legend.end()) fail(line, std::string("pixel '") + ch + "' has no colour");
            picture.pixels.push_back(static_cast<std::uint8_t>(found->second));
        }
    }
    return picture;
}

std::vector<std::uint8_t> encodeMemoryImage(const Picture& picture) {
    // These bounds also keep the product below within an int and the width in bits, at most 2560,
    // within 16 bits.
    if (picture.width < 1 || picture.height < 1 || picture.width > screenWidth ||
        picture.height > screenHeight)
        throw FormatError("a picture must be 1..320 pixels wide and 1..200 high");
    // The 4 bytes are the image's own width and height. A 100 x 100 picture needs 10004 bytes; a
    // full 320 x 200 screen parses, but needs 64004.
    const std::size_t dataBytes = 4 + picture.pixels.size();
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width * picture.height))
        throw FormatError("the pixels do not match the picture's size");
    if (dataBytes > maxDataBytes)
        throw FormatError("the picture needs " + std::to_string(dataBytes) +
                          " bytes of data, more than the " + std::to_string(maxDataBytes) +
                          " of its slot");

    std::vector<std::uint8_t> out;
    out.reserve(headerBytes + dataBytes);
    // For a 3 x 3 picture the file has 20 bytes: FD, four zeros, 0D 00 for 13 data bytes, 18 00
    // for 24 bits, 03 00, then nine pixels.
    out.push_back(0xFD);
    put16(out, 0);  // segment and offset: where the data came from, which no loader uses
    put16(out, 0);
    put16(out, static_cast<unsigned>(dataBytes));
    put16(out, static_cast<unsigned>(8 * picture.width));
    put16(out, static_cast<unsigned>(picture.height));
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
    return out;
}

Picture decodeMemoryImage(std::span<const std::uint8_t> file) {
    if (file.size() < headerBytes) throw FormatError("too short for a memory-image header");
    // The length sits after the marker, segment and offset. Bytes beyond the promised length are
    // ignored.
    const std::size_t length = get16(file, 5);
    if (file.size() < headerBytes + length)
        throw FormatError("the header promises " + std::to_string(length) +
                          " bytes of data, the file holds fewer");
    if (length > maxDataBytes)
        throw FormatError("more than the " + std::to_string(maxDataBytes) +
                          " bytes of a picture slot");
    const std::span<const std::uint8_t> data = file.subspan(headerBytes, length);
    if (data.size() < 4) throw FormatError("the data is too short for an image header");

    const unsigned widthBits = get16(data, 0);
    Picture picture;
    picture.width = static_cast<int>(widthBits / 8);
    picture.height = static_cast<int>(get16(data, 2));
    // At one byte a pixel the width in bits is a multiple of 8: 24 means 3 pixels, while 20 is
    // refused.
    if (widthBits % 8 != 0 || picture.width < 1 || picture.height < 1)
        throw FormatError("not an image of the 256-colour mode");
    // Widened before multiplying, then compared with the data, so the copy below stays inside it.
    const std::size_t pixelCount = static_cast<std::size_t>(picture.width) * picture.height;
    if (data.size() < 4 + pixelCount)
        throw FormatError("the image needs more pixels than the data holds");
    picture.pixels.assign(data.begin() + 4, data.begin() + 4 + static_cast<long>(pixelCount));
    return picture;
}

void writePng(const Picture& picture, const std::array<platform::Rgb6, 256>& palette,
              const std::string& path) {
    // Closes the file on every way out, including the throws below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         std::fclose);
    if (!file) throw FormatError("cannot write " + path);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw FormatError("out of memory");
    }
    // libpng reports its errors by longjmp; nothing with a destructor is
    // created between here and the end of the write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw FormatError("cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // 6-bit intensities to 8 bits, so that 63 becomes 255.
        auto widen = [](std::uint8_t v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
        // Repeating the top two bits at the bottom spreads the range evenly: 0 stays 0 and 32
        // becomes 130. This expects intensities of at most 63.
        colours[i] = {widen(palette[i].red), widen(palette[i].green), widen(palette[i].blue)};
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    // One byte a pixel matches the 8-bit depth declared above, so each row starts width bytes
    // after the last.
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail only now, for instance on a full disk; the closing deleter's result
    // is not looked at.
    if (std::fflush(file.get()) != 0) throw FormatError("cannot write " + path);
}

}  // namespace gfx
