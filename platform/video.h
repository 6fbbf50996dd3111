// Byte access to the mode-13 frame buffer, and the palette entries.
#pragma once

namespace platform {

int peekVideo(int offset);  // 0..65535
void pokeVideo(int offset, int value);

void setPaletteEntry(int index, int red, int green, int blue);  // 6 bits each kept

}  // namespace platform
