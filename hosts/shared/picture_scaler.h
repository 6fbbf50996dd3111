// The picture enlarged into the window's own pixels in one pass, for windows
// drawn by the processor: each source pixel becomes a block of the largest
// whole factor that fits the 4:3 area (nearest neighbour, crisp), and that
// enlargement is sampled linearly at the centre of each window pixel, so only
// the rows and columns where the remaining fraction falls between two blocks
// are blended. That is the look of the graphics card's path as well.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/shared/picture_layout.h"

namespace hosts {

// Memory of 32-bit pixels, rows `pitch` bytes apart: 0x00RRGGBB in the
// window, the canvas's red, green, blue and alpha bytes in the page. Each of
// the four bytes is scaled alike, so the frame's byte order is the target's.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Rows of a target, `count` of them from row `first`.
struct RowSpan {
    int first = 0;
    int count = 0;
};

class PictureScaler {
public:
    // `plain`: never the wider registers that are asked for at run time
    // (AVX2); both give the same pixels.
    explicit PictureScaler(bool plain = false) : plain(plain) {}

    // Writes the frame into the 4:3 area of `target` (see layOutPicture) and,
    // with `clearBars`, makes the rest of it black; the area itself is never
    // cleared, as every one of its pixels is written.
    void scale(const std::uint32_t* frame, int frameWidth, int frameHeight,
               const PixelTarget& target, bool clearBars);

    // Writes only the rows of the 4:3 area that sample the frame's rows
    // `firstRow` to `lastRow` (both included), and returns the target rows
    // written. `target` must hold the enlargement, at these sizes, of a frame
    // that differs from this one in those rows only: it then holds this
    // frame's, to the pixel. When the sizes are not those of the scaler's
    // last call the whole area is written; the bars are never touched.
    RowSpan scaleRows(const std::uint32_t* frame, int frameWidth, int frameHeight,
                      const PixelTarget& target, int firstRow, int lastRow);

private:
    // Where one window pixel samples the enlargement along one axis: source
    // pixels `first` and `second`, `weight` 0..256 of the second.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    static void buildTaps(std::vector<Tap>& taps, int source, int factor, int room);
    struct Taps;
    static void makeTaps(Taps& t, int frameWidth, int frameHeight, const PixelTarget& target);
    // The taps for these sizes, made again unless they are the last call's or
    // the call's before; whether the sizes are not the last call's.
    bool fitTaps(int frameWidth, int frameHeight, const PixelTarget& target);
    // The area's rows `first` up to (not including) `end`.
    void writeRows(const std::uint32_t* frame, int frameWidth, const PixelTarget& target, int first,
                   int end);
    void widenRow(const std::uint32_t* sourceRow, std::uint32_t* out) const;
    const std::uint32_t* widenedRow(const std::uint32_t* frame, int frameWidth, int sourceRow,
                                    int keepRow);
    int firstOfSameRows(const std::uint32_t* frame, int frameWidth, int row);

    // Where the window's pixels sample the frame, for one frame size and
    // one target size.
    struct Taps {
        // The columns' taps, one array per field (as the wide registers gather them).
        std::vector<int> columnFirst, columnSecond, columnWeight;
#if defined(__wasm_simd128__)
        // The same taps as WebAssembly's loop reads them: the second pixel of a
        // column of weight 0 is its first, blended at one half (which gives that
        // pixel as it is), and the weight stands in each byte of a word.
        std::vector<int> columnBlendSecond;
        std::vector<std::uint32_t> columnWeightBytes;
        // Each four columns as one load of source pixels from `groupBase` and the
        // byte shuffles that pick each column's first and second pixel from it,
        // when every four columns sample within four source pixels.
        bool columnsInFours = false;
        std::vector<int> groupBase;
        std::vector<std::uint32_t> columnFirstBytes, columnSecondBytes;
#endif
        std::vector<Tap> rows;
        PictureLayout layout;
        bool columnsAreBlocks = false;
        int sizes[4] = {0, 0, 0, 0};  // frame width and height, target width and height
    };
    // The taps of the last call's sizes, and of the sizes before them: a mode
    // and back (the map and the help page, or a battle) take turns, and
    // working the taps out anew took 0.03 ms of each such present in the page.
    Taps kept[2];
    int current = 0;

    // Widened source rows, kept while the rows below use them again.
    std::vector<std::uint32_t> cache[2];
    std::vector<std::uint32_t> blended;  // a smoothed row on its way to a streamed window
    std::vector<std::uint32_t> narrow;   // two source rows blended, before their repeat
    int cachedRow[2] = {-1, -1};
    // The last source row looked at by firstOfSameRows, and the first of the
    // rows down to it that hold its pixels.
    int seenRow = -1;
    int seenFirst = -1;
    bool plain = false;
};

}  // namespace hosts
