// What a host last took of the display, kept to find the rows of the next
// picture that differ from it. The display's own memory (a byte a pixel, two
// bytes a text cell) compares in a fraction of the time its pixels take, and
// only the rows found need to be turned into pixels at all; of that memory
// only the rows that the platform's drawing has marked as written since are
// compared. The copy is the
// platform's: a host holds one of these and asks through its DisplayView
// (platform/seam/host.h) without seeing the display's memory.
#pragma once

#include <memory>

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
    ShownDisplay();
    ~ShownDisplay();
    ShownDisplay(ShownDisplay&&) noexcept;
    ShownDisplay& operator=(ShownDisplay&&) noexcept;

private:
    friend struct DisplayView;
    struct Copy;                 // the display as last taken
    std::unique_ptr<Copy> kept;  // none until the first picture
};

}  // namespace platform
