// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map of the two points in real numbers, for times: a straight line through the points, a
// subtitle frame position f going to To + (f - From) * Scale. From the frame map's points (a
// point's subtitle frame goes to its video frame, at the frame map's FrameScale), or from the
// exact positions of the points' cues, each going to the start of its video frame.

#include <cstdint>

namespace cuemender {

struct RealFrameMap {
    long double Scale;
    long double From;  // a subtitle position
    long double To;    // the video position it goes to
};

// S1 goes to W1, S2 to W2 (up to the rounding of 80-bit arithmetic). Throws as MakeFrameMap when
// the points do not define a map.
RealFrameMap MakeRealFrameMap(int32_t W1, int32_t W2, int32_t S1, int32_t S2);

// The line through (P1, W1) and (P2, W2): P1 goes to W1 exactly. Throws Error when the points
// define no map (the same position twice, or both on one video frame).
RealFrameMap MakeRealPointMap(int32_t W1, int32_t W2, long double P1, long double P2);

long double MapPosition(const RealFrameMap& map, long double position);

}  // namespace cuemender
