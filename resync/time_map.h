// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame map of the two points in real numbers, for times: a frame position f goes to
// (f + Offset) * Scale, where Scale is the frame map's FrameScale and Offset its FrameOffset
// before truncation. The first point's subtitle position goes to its video frame, the last's to
// its own, up to the rounding of 80-bit arithmetic.

#include <cstdint>

namespace cuemender {

struct RealFrameMap {
    long double Scale;
    long double Offset;
};

// Throws as MakeFrameMap when the points do not define a map.
RealFrameMap MakeRealFrameMap(int32_t W1, int32_t W2, int32_t S1, int32_t S2);

long double MapPosition(const RealFrameMap& map, long double position);

}  // namespace cuemender
