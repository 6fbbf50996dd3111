// Reads back what the display shows, cell by cell, for tests: in the graphics
// modes a cell's pixels are matched against the same glyphs the game draws
// with, so a test sees the text a player would see.
#pragma once

#include <string>

// The code page 437 byte shown in text cell (row, col), 1-based, of the
// current mode; -1 when the pixels of a graphics cell match no glyph. An
// empty cell reads as a blank 0x20, a fully lit one as 0xDB.
int glyphAt(int row, int col);

// The whole text row as code page 437 bytes, '?' for cells that match nothing.
std::string rowText(int row);

// Mode 13: the frame-buffer byte of pixel (x, y); mode 10: its level; -1 off the
// picture or in mode 0.
int pixelAt(int x, int y);

// Graphics modes: the colour of the lit pixels of cell (row, col), 0 when none
// is lit. Mode 0: the cell's attribute.
int cellColour(int row, int col);
