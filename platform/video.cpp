// Byte access to the mode-13 frame buffer and the palette entries.
#include "platform/video.h"

#include "platform/internal/canvas.h"
#include "platform/internal/core.h"
#include "platform/platform.h"

namespace platform {

int peekVideo(int offset) {
    countCall();
    if (offset < 0 || offset >= videoBytes) fatalError("Illegal function call");
    return core().display.video[static_cast<std::size_t>(offset)];
}

void pokeVideo(int offset, int value) {
    countCall();
    if (offset < 0 || offset >= videoBytes || value < 0 || value > 255)
        fatalError("Illegal function call");
    DisplayState& d = core().display;
    d.video[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(value);
    if (offset < videoShown && d.mode == 13) {  // the rest is never shown
        markPictured(d, offset % mode13.width, offset / mode13.width, offset % mode13.width,
                     offset / mode13.width);
        ++d.version;
    }
}

void setPaletteEntry(int index, int red, int green, int blue) {
    countCall();
    if (index < 0 || index > 255) fatalError("Illegal function call");
    DisplayState& d = core().display;
    // The palette holds six bits per component; the higher bits are dropped.
    d.palette[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(red & 63),
                                                  static_cast<std::uint8_t>(green & 63),
                                                  static_cast<std::uint8_t>(blue & 63)};
    ++d.version;
}

}  // namespace platform
