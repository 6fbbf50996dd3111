// Pixels, lines, boxes and turtle strokes in the graphics modes. Whatever
// falls outside the screen is cut off without error.
#include "platform/graphics.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/internal/canvas.h"
#include "platform/internal/core.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Takes the corners in either order, both included, and clips them to the canvas: x from 5 to -3
// fills columns 0 to 5.
void fillRect(const Canvas& canvas, int x1, int y1, int x2, int y2, int colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), canvas.width - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), canvas.height - 1);
    // A rectangle wholly outside ends up reversed: columns 330 to 340 on a canvas 320 wide give
    // left 330 and right 319. Without this return the width of -10 would become a huge size for
    // memset.
    if (left > right || top > bottom) return;
    const auto value = static_cast<std::uint8_t>(static_cast<std::uint8_t>(colour) & canvas.mask);
    canvas.markDrawn(left, top, right, bottom);
    for (int y = top; y <= bottom; ++y)
        std::memset(canvas.pixels + y * canvas.width + left, value,
                    static_cast<std::size_t>(right - left + 1));
}

void strokeLine(const Canvas& canvas, int x1, int y1, int x2, int y2, int colour) {
    if (x1 == x2 || y1 == y2) {  // the game's lines: straight runs, filled directly
        fillRect(canvas, x1, y1, x2, y2, colour);
        return;
    }
    // Bresenham's line, both ends included; off-screen points are skipped.
    const long dx = std::labs(static_cast<long>(x2) - x1);
    // Kept negative, so that one error term weighs both axes. From (0,0) to (3,1), dx is 3, dy is
    // -1 and the error starts at 2; the points are (0,0), (1,0), (2,1), (3,1).
    const long dy = -std::labs(static_cast<long>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    long error = dx + dy;
    int x = x1;
    int y = y1;
    for (;;) {
        canvas.plot(x, y, colour);
        if (x == x2 && y == y2) break;
        // Taken before either step, so both tests see the same error and one round can move
        // diagonally.
        const long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace

void pset(int x, int y, int colour) {
    countCall();
    const Canvas canvas = graphicsCanvas();
    DisplayState& d = core().display;
    d.drawColour = colour;
    // Kept unclipped, even off the screen: drawTurtle starts its next stroke here, in the colour
    // just stored.
    d.lastX = x;
    d.lastY = y;
    canvas.plot(x, y, colour);
    ++d.version;
}

void drawLine(int x1, int y1, int x2, int y2, int colour, Shape shape) {
    countCall();
    const Canvas canvas = graphicsCanvas();
    DisplayState& d = core().display;
    d.drawColour = colour;
    switch (shape) {
        case Shape::line: strokeLine(canvas, x1, y1, x2, y2, colour); break;
        // Four fills one pixel thick; the corners are written twice with the same value.
        case Shape::box:
            fillRect(canvas, x1, y1, x2, y1, colour);
            fillRect(canvas, x1, y2, x2, y2, colour);
            fillRect(canvas, x1, y1, x1, y2, colour);
            fillRect(canvas, x2, y1, x2, y2, colour);
            break;
        case Shape::filledBox: fillRect(canvas, x1, y1, x2, y2, colour); break;
    }
    d.lastX = x2;
    d.lastY = y2;
    ++d.version;
}

// Strokes from the last point in the draw colour: "u", "d", "l" and "r",
// each with an optional length (1 when left out). The game draws only "u1"
// and "u2"; other commands are skipped with their numbers.
void drawTurtle(std::string_view commands) {
    countCall();
    const Canvas canvas = graphicsCanvas();
    DisplayState& d = core().display;
    std::size_t i = 0;
    while (i < commands.size()) {
        const char command =
            static_cast<char>(std::tolower(static_cast<unsigned char>(commands[i++])));
        long length = 0;
        bool hasLength = false;
        while (i < commands.size() && std::isdigit(static_cast<unsigned char>(commands[i]))) {
            // The cap is applied at each digit, so a long run of digits cannot overflow: "u999999"
            // gives 100000.
            length = std::min(length * 10 + (commands[i++] - '0'), 100000L);
            hasLength = true;
        }
        // Only a missing number means 1; "u0" keeps its 0 and paints the single pixel at the last
        // point.
        if (!hasLength) length = 1;
        int dx = 0;
        int dy = 0;
        switch (command) {
            case 'u': dy = -1; break;
            case 'd': dy = 1; break;
            case 'l': dx = -1; break;
            case 'r': dx = 1; break;
            default: continue;
        }
        const int n = static_cast<int>(length);
        const int toX = d.lastX + dx * n;
        const int toY = d.lastY + dy * n;
        // The starting pixel is painted too, so "u2" from row 50 covers rows 50, 49 and 48, and
        // the next stroke starts from row 48.
        fillRect(canvas, d.lastX, d.lastY, toX, toY, d.drawColour);
        d.lastX = toX;
        d.lastY = toY;
    }
    ++d.version;
}

}  // namespace platform
