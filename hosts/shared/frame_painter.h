// The present as every host does it: the picture taken into a frame of the
// painter's own at the mode's size (only the rows that changed), and that
// frame enlarged into the memory the host shows (a window surface, a DIB, the
// canvas's pixels). While that memory holds the picture before, laid out as
// now, only the rows that changed since are enlarged, and the host is told
// which to show; otherwise all of it, with the bars beside the 4:3 area made
// black where they may not be. The view is read only while it is taken: a
// redraw (an uncover, a resize, a lost surface) paints from the painter's
// own copy, never from the display the game may be drawing into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "hosts/shared/picture_scaler.h"
#include "platform/seam/host.h"

namespace hosts {

// The byte order of the frame's pixels, and so of what is painted: each
// 32-bit word 0x00RRGGBB (a window surface, a DIB, a texture), or the
// canvas's red, green, blue and alpha bytes, opaque.
enum class PixelOrder { xrgb, canvas };

// The memory a host shows: 32-bit pixels of `order`, rows `pitch` bytes apart.
using PaintTarget = PixelTarget;

class FramePainter {
public:
    // `plainScaler`: never the wider registers asked for at run time (the
    // same pixels either way).
    explicit FramePainter(PixelOrder order = PixelOrder::xrgb, bool plainScaler = false);

    // Takes the picture of `view` during the present: the rows that differ
    // from the last picture taken are written into the frame, and returned.
    // Nothing of the view is kept.
    platform::PixelRows take(const platform::DisplayView& view);

    // Whether `target` holds the frame already: paint would write nothing.
    bool holds(const PaintTarget& target) const;

    // Brings `target` up to date with the frame and returns the rows of it
    // written, for the host to show. When the target is the memory, size and
    // pitch painted last, not forgotten since and the frame is of the same
    // size, those are the rows the pictures taken since changed (none when
    // none did); otherwise the whole target. Before the first picture the
    // target is made black.
    RowSpan paint(const PaintTarget& target);

    // What the last target holds is not known any more (it could not be
    // written or shown, or it was made anew, perhaps at the same address):
    // the next paint writes it whole, bars too.
    void forgetTarget();

    // The last picture taken, at the mode's size, rows `width() * 4` bytes
    // apart; none before the first.
    bool hasPicture() const { return frameWidth > 0; }
    const std::uint32_t* frame() const { return pixels.get(); }
    int width() const { return frameWidth; }
    int height() const { return frameHeight; }

private:
    // What a target is, to tell whether the next one is the same.
    struct TargetKey {
        const void* pixels = nullptr;
        int pitch = 0, width = 0, height = 0;
        bool operator==(const TargetKey&) const = default;
    };
    static TargetKey keyOf(const PaintTarget& target) {
        return {target.pixels, target.pitch, target.width, target.height};
    }

    PixelOrder order;
    platform::ShownDisplay shown;  // the display that the frame shows
    // The frame's pixels, never cleared first: every row is written before
    // it is read, and clearing would cost the first present more than itself.
    std::unique_ptr<std::uint32_t[]> pixels;
    std::size_t capacity = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    PictureScaler scaler;

    // The target that holds the frame as it was when painted, laid out as
    // then, and the frame's size then; the rows taken since, not yet painted.
    bool painted = false;
    TargetKey paintedTarget;
    int paintedWidth = 0;
    int paintedHeight = 0;
    platform::PixelRows unpainted;
    // The target whose bars are black.
    bool barsBlack = false;
    TargetKey blackTarget;
};

}  // namespace hosts
