// Capturing a rectangle of the picture as an Image record and putting one
// back, combined with what is on the screen. Both are direct loops over the
// frame buffer: the death screen moves one image thousands of times a run.
#include "platform/images.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/internal/canvas.h"
#include "platform/internal/core.h"
#include "platform/platform.h"

namespace platform {
namespace {

int readWord(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
}

void writeWord(std::uint8_t* bytes, int value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// 16 pixels in one register: each way of combining below is written once
// and works on a pixel and on 16 of them alike.
using Pixels16 = std::uint8_t __attribute__((vector_size(16)));

// One row; with `apart`, 16 pixels at a time, as the image cannot be the row
// it is combined with.
template <typename Combine>
void combineRow(std::uint8_t* screen, const std::uint8_t* source, int w, std::uint8_t mask,
                bool apart, Combine combine) {
    int col = 0;
    if (apart) {
        for (; col + 16 <= w; col += 16) {
            Pixels16 s;
            Pixels16 p;
            std::memcpy(&s, screen + col, sizeof s);
            std::memcpy(&p, source + col, sizeof p);
            const Pixels16 result = combine(s, p) & mask;
            std::memcpy(screen + col, &result, sizeof result);
        }
    }
    for (; col < w; ++col)
        screen[col] = static_cast<std::uint8_t>(combine(screen[col], source[col]) & mask);
}

// Applies `combine` to every pixel of a w x h rectangle of the canvas. An
// image that lies in the canvas itself is worked pixel by pixel in order, so
// that it reads what the earlier pixels wrote, exactly as always.
template <typename Combine>
void combineRows(const Canvas& canvas, int x, int y, int w, int h, const std::uint8_t* image,
                 Combine combine) {
    const auto canvasBegin = reinterpret_cast<std::uintptr_t>(canvas.pixels);
    const auto canvasEnd = canvasBegin + static_cast<std::uintptr_t>(canvas.width * canvas.height);
    const auto imageBegin = reinterpret_cast<std::uintptr_t>(image);
    const auto imageEnd = imageBegin + static_cast<std::uintptr_t>(w * h);
    const bool apart = imageEnd <= canvasBegin || canvasEnd <= imageBegin;
    for (int row = 0; row < h; ++row) {
        std::uint8_t* screen = canvas.pixels + (y + row) * canvas.width + x;
        const std::uint8_t* source = image + row * w;
        combineRow(screen, source, w, canvas.mask, apart, combine);
    }
}

// The picture file that an image in the picture buffer was loaded from, with
// its folder ("sword.gfx (in /home/player/games)"); empty for an image
// outside the buffer or in a slot that no file was loaded into.
std::string_view pictureSourceOf(std::span<const std::uint8_t> image) {
    const auto& buffer = core().pictureBuffer;
    const std::less<const std::uint8_t*> before;
    if (before(image.data(), buffer.data()) || !before(image.data(), buffer.data() + buffer.size()))
        return {};
    const auto offset = static_cast<std::size_t>(image.data() - buffer.data());
    return core().pictureSources[offset / pictureSlotBytes];
}

// An image that a picture file brought in: the line on standard error names
// the file and its folder.
[[noreturn]] void refuseImage(std::span<const std::uint8_t> image) {
    fatalError("Illegal function call", pictureSourceOf(image));
}

}  // namespace

void getImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> destination) {
    countCall();
    const Canvas canvas = graphicsCanvas();
    const int left = x1 < x2 ? x1 : x2;
    const int top = y1 < y2 ? y1 : y2;
    const int right = x1 < x2 ? x2 : x1;
    const int bottom = y1 < y2 ? y2 : y1;
    // Only what is on the screen can be captured.
    if (left < 0 || top < 0 || right >= canvas.width || bottom >= canvas.height)
        fatalError("Illegal function call");
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    if (destination.size() < static_cast<std::size_t>(4 + w * h))
        fatalError("Illegal function call");

    std::uint8_t* out = destination.data();
    writeWord(out, 8 * w);
    writeWord(out + 2, h);
    out += 4;
    for (int row = 0; row < h; ++row, out += w)
        std::memcpy(out, canvas.pixels + (top + row) * canvas.width + left,
                    static_cast<std::size_t>(w));
}

void putImage(int x, int y, std::span<const std::uint8_t> image, PutAction action) {
    countCall();
    const Canvas canvas = graphicsCanvas();
    if (image.size() < 4) refuseImage(image);
    const int w = readWord(image.data()) / 8;
    const int h = readWord(image.data() + 2);
    if (image.size() < static_cast<std::size_t>(4 + w * h)) refuseImage(image);
    // No clipping: the whole image must lie on the screen.
    if (x < 0 || y < 0 || x > canvas.width - w || y > canvas.height - h) refuseImage(image);

    const std::uint8_t* pixels = image.data() + 4;
    canvas.markDrawn(x, y, x + w - 1, y + h - 1);
    switch (action) {
        case PutAction::orPixels:
            combineRows(canvas, x, y, w, h, pixels, [](auto s, auto p) { return s | p; });
            break;
        case PutAction::andPixels:
            combineRows(canvas, x, y, w, h, pixels, [](auto s, auto p) { return s & p; });
            break;
        case PutAction::presetPixels:
            combineRows(canvas, x, y, w, h, pixels, [](auto, auto p) { return ~p; });
            break;
        case PutAction::psetPixels:
            combineRows(canvas, x, y, w, h, pixels, [](auto, auto p) { return p; });
            break;
        case PutAction::xorPixels:
            combineRows(canvas, x, y, w, h, pixels, [](auto s, auto p) { return s ^ p; });
            break;
        default: fatalError("Illegal function call");
    }
    ++core().display.version;
}

}  // namespace platform
