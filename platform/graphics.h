// Pixels, lines, boxes and turtle strokes in the graphics modes (mode 13 and
// 10; 0-based pixels).
#pragma once

#include <string_view>

namespace platform {

enum class Shape { line, box, filledBox };

void pset(int x, int y, int colour);
void drawLine(int x1, int y1, int x2, int y2, int colour, Shape shape);
void drawTurtle(std::string_view commands);  // "u1" and "u2"

}  // namespace platform
