// Flames in the mode-13 frame buffer: the pass that a fire effect repeats,
// one plain call for the thousands of pixels it reads and the random numbers
// it draws for them.
#pragma once

namespace platform {

// The rows a pass works: columns xStart down to xEnd, rows yStart up to yTop;
// each lit pixel writes into the row above it, so row yTop - 1 is the highest
// one written.
struct FlameRows {
    int xStart;
    int xEnd;
    int yStart;
    int yTop;
    int darkening;  // a pixel written is 0 to darkening - 1 steps darker (2..256)
};

// Every lit (non-zero) pixel of the rows, worked from the bottom row up and
// each row from right to left, writes itself randomBelow(darkening) steps
// darker, and never below 0, into the pixel above. One draw of the game's
// generator for each lit pixel, in that order; dark pixels draw nothing and
// leave what lies above them. Shown at the next present as pokeVideo would.
// "Illegal function call" for rows outside the frame buffer.
void flamePass(FlameRows rows);

}  // namespace platform
