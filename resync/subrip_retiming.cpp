// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/subrip_retiming.h"

#include "resync/timed_retiming.h"
#include "subtitle/subrip.h"

namespace cuemender {

// Applies the general timed re-timing to SubRip: one time is mapped exactly and rounded only at
// the end, and whole files go to RetimeTimedLines with the SubRip format.
int64_t RetimeMilliseconds(int64_t milliseconds, const RealFrameMap& map, const FrameTiming& timing)
{
    return RoundToUnit(RetimeExactMilliseconds(milliseconds, map, timing), 1);
}

std::vector<std::string> RetimeSubRipLines(std::span<const std::string> lines, const RealFrameMap& map,
                                           const FrameTiming& timing)
{
    return RetimeTimedLines(SubRipFormat(), lines, map, timing);
}

}  // namespace cuemender
