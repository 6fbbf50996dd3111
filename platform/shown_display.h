// What a host last showed of the display, kept to find the rows of the next
// picture that differ from it. The display's own memory (a byte a pixel, two
// bytes a text cell) compares in a fraction of the time its pixels take, and
// only the rows found need to be turned into pixels at all.
#pragma once

#include "platform/core.h"

namespace platform {

// The pixel rows `first` up to (not including) `end` of a mode's picture.
struct PixelRows {
    int first = 0;
    int end = 0;
    bool empty() const { return first >= end; }
    bool operator==(const PixelRows&) const = default;
};

class ShownDisplay {
public:
    // The rows of `display`'s picture that may differ from the picture last
    // remembered (every row the first time and after a change of mode), and
    // remembers this one in their place.
    PixelRows takeChangedRows(const DisplayState& display);

private:
    bool remembered = false;
    DisplayState shown;
};

}  // namespace platform
