// The rows of the picture whose memory differs between two states of one
// display, found by comparing all of it, as a host's copy of the display did
// before the platform's writers marked the rows they change: the measure that
// the marks are held to.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/internal/core.h"
#include "platform/modes.h"

namespace test {

// Every row after a change of mode or look, and in mode 13 of the palette;
// otherwise from the first row that differs to the last (a text row's 16
// pixel rows in the text mode), none when nothing does.
inline platform::PixelRows rowsThatDiffer(const platform::DisplayState& before,
                                          const platform::DisplayState& now) {
    const platform::ModeGeometry& g = platform::modeGeometry(now.mode);
    if (before.mode != now.mode || before.look != now.look ||
        (now.mode == 13 &&
         std::memcmp(before.palette.data(), now.palette.data(), sizeof now.palette) != 0))
        return {0, g.height};
    const bool text = now.mode != 13 && now.mode != 10;
    const int records = text ? g.rows() : g.height;
    const int pixelRows = text ? g.cellHeight : 1;
    const auto differs = [&](int record) {
        if (text) {
            const auto at = static_cast<std::size_t>(record * platform::textColumns);
            const auto count = static_cast<std::size_t>(g.columns());
            return std::memcmp(before.cellChars.data() + at, now.cellChars.data() + at, count) !=
                       0 ||
                   std::memcmp(before.cellAttributes.data() + at, now.cellAttributes.data() + at,
                               count) != 0;
        }
        const auto at = static_cast<std::size_t>(record * g.width);
        const std::uint8_t* was =
            (now.mode == 13 ? before.video.data() : before.levels.data()) + at;
        const std::uint8_t* is = (now.mode == 13 ? now.video.data() : now.levels.data()) + at;
        return std::memcmp(was, is, static_cast<std::size_t>(g.width)) != 0;
    };
    int first = 0;
    while (first < records && !differs(first)) ++first;
    if (first == records) return {};
    int last = records - 1;
    while (!differs(last)) --last;
    return {first * pixelRows, (last + 1) * pixelRows};
}

}  // namespace test
