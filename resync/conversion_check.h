// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a conversion through two points would leave a line broken: a frame that was 0 or more
// made negative, a line that ends before it starts (points in reverse order), or a frame the
// 32-bit frame numbers cannot hold. Looked at before anything is written, so that such a result is
// refused, or asked about, instead of saved.

#include "resync/frame_map.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace cuemender {

struct BrokenLine {
    enum class Kind {
        OutOfRange,  // a new frame past the range of frame numbers (it would wrap round)
        Reversed,    // the line would end before it starts
        Negative,    // a frame of 0 or more would become negative
    };
    Kind kind;
    int32_t line;   // 0-based index
    int64_t start;  // the new frames, unwrapped
    int64_t end;
};

// The frame a line's frame gets, computed as MapFrame does but without wrapping the sum or the
// result into 32 bits. Throws as MapFrame for a value past 64 bits.
int64_t MapFrameUnwrapped(const FrameMap& map, int32_t frame);

// The first line the map would break, the worst kind first (a frame out of range anywhere comes
// before a reversed line, which comes before a negative one); nothing when every line comes out
// whole. The frame-rate line, empty lines and lines whose frame fields cannot be read are passed
// over (the conversion names the latter itself).
std::optional<BrokenLine> FindBrokenLine(std::span<const std::string> lines, const FrameMap& map);

// As FindBrokenLine, each line through the map `mapOf` gives for its index (lines between
// different pairs of points go through different maps).
std::optional<BrokenLine> FindBrokenLineEach(std::span<const std::string> lines,
                                             const std::function<const FrameMap&(int32_t line)>& mapOf);

// A sentence on it for the user, lines counted from 1: "Line 14 would end before it starts
// ({2199}{2123}): the later point is at an earlier frame."
std::string DescribeBrokenLine(const BrokenLine& broken);

}  // namespace cuemender
