// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/time_map.h"

#include "common/error.h"
#include "resync/frame_map.h"

#include <cmath>

namespace cuemender {

// Makes a straight line from two sync points and moves positions along it. Both makers anchor it
// at the first point, so MapPosition gives exactly To there.
RealFrameMap MakeRealFrameMap(int32_t W1, int32_t W2, int32_t S1, int32_t S2)
{
    // The frame map reports points that define no map, and gives the same scale.
    const FrameMap frames = MakeFrameMap(W1, W2, S1, S2);
    return RealFrameMap{frames.FrameScale, static_cast<long double>(S1), static_cast<long double>(W1)};
}

RealFrameMap MakeRealPointMap(int32_t W1, int32_t W2, long double P1, long double P2)
{
    const long double scale = (static_cast<long double>(W2) - static_cast<long double>(W1)) / (P2 - P1);
    // Equal P1 and P2 leave no finite scale, and equal W1 and W2 give zero.
    if (!std::isfinite(scale) || scale == 0.0L || !std::isfinite(P1))
        throw Error("The two sync points define no conversion: they need two lines and two frames apart");
    return RealFrameMap{scale, P1, static_cast<long double>(W1)};
}

long double MapPosition(const RealFrameMap& map, long double position)
{
    // With Scale 2, From 50 and To 100, position 75 goes to 150.
    return map.To + (position - map.From) * map.Scale;
}

}  // namespace cuemender
