#include "platform/seam/shown_display.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "platform/internal/core.h"
#include "platform/modes.h"
#include "platform/seam/host.h"

namespace platform {

namespace {

static_assert(sizeof(Rgb6) == 3, "the palette is compared as its bytes");

// Whether `count` bytes are the same: sixteen at a time in WebAssembly, where
// memcmp goes a byte at a time.
bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
#if defined(__wasm_simd128__)
    std::size_t i = 0;
    v128_t differ = wasm_i32x4_splat(0);
    for (; i + 16 <= count; i += 16)
        differ = wasm_v128_or(differ, wasm_v128_xor(wasm_v128_load(a + i), wasm_v128_load(b + i)));
    if (wasm_v128_any_true(differ)) return false;
    for (; i < count; ++i)
        if (a[i] != b[i]) return false;
    return true;
#else
    return std::memcmp(a, b, count) == 0;
#endif
}

// The memory of one mode: `rows` records of `bytes` each, in one or two
// arrays (a text row's characters and its colours), each record `pixelRows`
// rows of the picture high, and `recordsPerTextRow` of them (a text row's
// pixel rows in a graphics mode, one in the text mode) a row of the mode's
// text cells, of which each takes `cellBytes` of a record. `changedAt`: the
// display's marks of its cells; `since`: the version the shown memory was
// taken at.
struct Records {
    std::uint8_t* shown[2];
    const std::uint8_t* now[2];
    int arrays;
    int bytes;
    int rows;
    int pixelRows;
    int recordsPerTextRow;
    int cellBytes;
    const std::uint64_t* changedAt;
    std::uint64_t since;
};

// The cells of each text row that a writer marked since the shown memory was
// taken, as runs of neighbours: only their bytes may differ from it.
struct MarkedCells {
    struct Runs {
        int count = 0;
        std::uint8_t first[textColumns];
        std::uint8_t end[textColumns];
    };
    Runs rows[textRows];
};

void findMarkedCells(const Records& r, MarkedCells& marked) {
    const int columns = r.bytes / r.cellBytes;
    for (int row = 0; row < textRows; ++row) {
        MarkedCells::Runs& runs = marked.rows[row];
        runs.count = 0;
        const std::uint64_t* at = r.changedAt + row * textColumns;
        for (int column = 0; column < columns;) {
            if (at[column] <= r.since) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && at[column] > r.since) ++column;
            runs.first[runs.count] = static_cast<std::uint8_t>(first);
            runs.end[runs.count] = static_cast<std::uint8_t>(column);
            ++runs.count;
        }
    }
}

bool sameRecord(const Records& r, const MarkedCells& marked, int record) {
    const MarkedCells::Runs& runs = marked.rows[record / r.recordsPerTextRow];
    const auto at = static_cast<std::size_t>(record) * static_cast<std::size_t>(r.bytes);
    for (int i = 0; i < runs.count; ++i) {
        const auto from = at + static_cast<std::size_t>(runs.first[i] * r.cellBytes);
        const auto count = static_cast<std::size_t>((runs.end[i] - runs.first[i]) * r.cellBytes);
        for (int k = 0; k < r.arrays; ++k)
            if (!sameBytes(r.shown[k] + from, r.now[k] + from, count)) return false;
    }
    return true;
}

// The records that differ, first to last, copied into the shown memory.
PixelRows takeRecords(const Records& r) {
    MarkedCells marked;
    findMarkedCells(r, marked);
    int first = 0;
    while (first < r.rows && sameRecord(r, marked, first)) ++first;
    if (first == r.rows) return {};
    int last = r.rows - 1;
    while (last > first && sameRecord(r, marked, last)) --last;
    const auto from = static_cast<std::size_t>(first) * static_cast<std::size_t>(r.bytes);
    const auto count =
        static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(r.bytes);
    for (int k = 0; k < r.arrays; ++k) std::memcpy(r.shown[k] + from, r.now[k] + from, count);
    return {first * r.pixelRows, (last + 1) * r.pixelRows};
}

}  // namespace

struct ShownDisplay::Copy {
    DisplayState display;
};

ShownDisplay::ShownDisplay() = default;
ShownDisplay::~ShownDisplay() = default;
ShownDisplay::ShownDisplay(ShownDisplay&&) noexcept = default;
ShownDisplay& ShownDisplay::operator=(ShownDisplay&&) noexcept = default;

PixelRows DisplayView::takeChangedRows(ShownDisplay& kept) const {
    const DisplayState& display = *this->display;
    const ModeGeometry& geometry = modeGeometry(display.mode);
    const bool remembered = kept.kept != nullptr;
    if (!remembered) kept.kept = std::make_unique<ShownDisplay::Copy>();
    DisplayState& shown = kept.kept->display;
    // A new palette changes every pixel of mode 13 that uses it, a new look
    // every pixel of any mode; another display (a new run's) is all new.
    if (!remembered || display.identity != shown.identity || display.mode != shown.mode ||
        display.look != shown.look ||
        (display.mode == 13 &&
         !sameBytes(reinterpret_cast<const std::uint8_t*>(display.palette.data()),
                    reinterpret_cast<const std::uint8_t*>(shown.palette.data()),
                    sizeof(display.palette)))) {
        shown = display;
        return {0, geometry.height};
    }
    const std::uint64_t since = shown.version;
    shown.version = display.version;
    const std::uint64_t* changedAt = display.cellChangedAt.data();
    switch (display.mode) {
        case 13:
            return takeRecords({{shown.video.data()},
                                {display.video.data()},
                                1,
                                geometry.width,
                                geometry.height,
                                1,
                                geometry.cellHeight,
                                geometry.cellWidth,
                                changedAt,
                                since});
        case 10:
            return takeRecords({{shown.levels.data()},
                                {display.levels.data()},
                                1,
                                geometry.width,
                                geometry.height,
                                1,
                                geometry.cellHeight,
                                geometry.cellWidth,
                                changedAt,
                                since});
        default:
            return takeRecords({{shown.cellChars.data(), shown.cellAttributes.data()},
                                {display.cellChars.data(), display.cellAttributes.data()},
                                2,
                                geometry.columns(),
                                geometry.rows(),
                                geometry.cellHeight,
                                1,
                                1,
                                changedAt,
                                since});
    }
}

}  // namespace platform
