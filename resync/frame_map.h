// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The linear frame map defined by two sync points: a subtitle frame s goes to
// truncate((s + FrameOffset) * FrameScale). Computed in x87 extended precision (long double,
// 64-bit significand, round to nearest); truncation cuts toward zero.

#include <cstdint>

namespace cuemender {

struct FrameMap {
    long double FrameScale;
    int32_t FrameOffset;
    // The offset before its low 32 bits were kept, and whether a difference of the points' frames
    // wrapped round in 32 bits: what the points really say, for telling a result that wrapped.
    int64_t WideOffset = 0;
    bool DifferenceWrapped = false;
};

// W1, W2: wanted (video) frames of the first and last point; S1, S2: their subtitle frames.
// Throws Error("Floating point division by zero") or Error("Invalid floating point operation")
// when the points do not define a map.
FrameMap MakeFrameMap(int32_t W1, int32_t W2, int32_t S1, int32_t S2);

int32_t MapFrame(const FrameMap& map, int32_t frame);

}  // namespace cuemender
