// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a conversion through two sync points will do, in a few lines for the confirmation: both
// points, the speed change (as a frame-rate pair where it matches a common one), the offset, and
// warnings for a speed change no film needs or lines pushed before the video's first frame.

#include "resync/frame_map.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace cuemender {

struct ConversionPoints {
    int32_t firstSub = 0;   // subtitle frame of the first point
    int32_t firstWant = 0;  // the video frame it should show at
    int32_t lastSub = 0;
    int32_t lastWant = 0;
};

// `videoRate`: the video's frames per second, 0 when unknown (the offset is then given in
// frames). `lowestFrame`: the lowest frame a line would get (LowestMappedFrame), if known.
std::string DescribeConversion(const ConversionPoints& points, double videoRate, std::optional<int32_t> lowestFrame);

// The lowest start or end frame of the MicroDVD lines once mapped; nullopt when no line has
// frames that can be read (the frame-rate line and empty lines are skipped).
std::optional<int32_t> LowestMappedFrame(std::span<const std::string> lines, const FrameMap& map);

}  // namespace cuemender
