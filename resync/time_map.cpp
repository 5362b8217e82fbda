// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/time_map.h"

#include "resync/frame_map.h"

namespace cuemender {

RealFrameMap MakeRealFrameMap(int32_t W1, int32_t W2, int32_t S1, int32_t S2)
{
    // The frame map reports points that define no map, and gives the same scale.
    const FrameMap frames = MakeFrameMap(W1, W2, S1, S2);
    const long double K = frames.FrameScale;
    const long double D = static_cast<long double>(W1) - static_cast<long double>(S1) * K;
    return RealFrameMap{K, D / K};
}

long double MapPosition(const RealFrameMap& map, long double position)
{
    return (position + map.Offset) * map.Scale;
}

}  // namespace cuemender
