#include "hosts/shared/frame_painter.h"

#include <algorithm>

namespace hosts {

namespace {

platform::PixelRows unite(platform::PixelRows a, platform::PixelRows b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.first, b.first), std::max(a.end, b.end)};
}

}  // namespace

FramePainter::FramePainter(PixelOrder order, bool plainScaler)
    : order(order), scaler(plainScaler) {}

platform::PixelRows FramePainter::take(const platform::DisplayView& view) {
    if (view.display == nullptr || view.width <= 0 || view.height <= 0) return {};
    // A new size is a new mode, whose rows have all changed: the frame's
    // storage is kept once it is large enough, no allocation per present.
    const platform::PixelRows changed = view.takeChangedRows(shown);
    const auto count = static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height);
    if (count > capacity) {
        pixels.reset(new std::uint32_t[count]);
        capacity = count;
    }
    frameWidth = view.width;
    frameHeight = view.height;
    if (changed.empty()) return changed;
    // Written straight in the target's byte order: no second pass over the rows.
    view.writeRows(
        pixels.get(), frameWidth * 4, changed.first, changed.end,
        order == PixelOrder::canvas ? platform::PixelBytes::rgba : platform::PixelBytes::xrgb);
    unpainted = unite(unpainted, changed);
    return changed;
}

bool FramePainter::holds(const PaintTarget& target) const {
    if (!hasPicture()) return barsBlack && blackTarget == keyOf(target);
    return painted && paintedTarget == keyOf(target) && paintedWidth == frameWidth &&
           paintedHeight == frameHeight && unpainted.empty();
}

RowSpan FramePainter::paint(const PaintTarget& target) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return {};
    const TargetKey key = keyOf(target);
    const bool black = barsBlack && blackTarget == key;
    if (!hasPicture()) {
        if (black) return {};
        for (int y = 0; y < target.height; ++y)
            std::fill_n(
                reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target.pitch),
                target.width, order == PixelOrder::canvas ? 0xFF000000u : 0u);
        barsBlack = true;
        blackTarget = key;
        return {0, target.height};
    }
    RowSpan written{0, target.height};
    if (painted && paintedTarget == key && paintedWidth == frameWidth &&
        paintedHeight == frameHeight) {
        // The target holds the picture it was last painted with: the rows
        // changed since are all that differ.
        if (unpainted.empty()) return {};
        written = scaler.scaleRows(pixels.get(), frameWidth, frameHeight, target, unpainted.first,
                                   unpainted.end - 1);
    } else {
        // The bars need clearing only when the memory or its layout is new:
        // otherwise they are still black from the last time.
        scaler.scale(pixels.get(), frameWidth, frameHeight, target, !black);
        barsBlack = true;
        blackTarget = key;
        painted = true;
        paintedTarget = key;
        paintedWidth = frameWidth;
        paintedHeight = frameHeight;
    }
    unpainted = {};
    return written;
}

void FramePainter::forgetTarget() {
    painted = false;
    barsBlack = false;
}

}  // namespace hosts
