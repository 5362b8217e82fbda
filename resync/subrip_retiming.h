// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Re-timing a SubRip file through the frame map of the two points. The map is in video frames;
// a cue's times go through it as exact times: a time becomes its fractional frame position at
// the video's frame timing, goes through the map in real numbers (RealFrameMap), and the time of
// the new position is rounded to the millisecond, halves away from zero (a millionth of a
// millisecond short of a half still counting as one). Only the time fields' bytes change; each
// keeps the separator ("," or ".") it had, and is written "HH:MM:SS,mmm".

#include "resync/time_map.h"
#include "subtitle/frame_timing.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

// A time through the map, in milliseconds (not checked against SubRip's range).
int64_t RetimeMilliseconds(int64_t milliseconds, const RealFrameMap& map, const FrameTiming& timing);

// The file's lines (as SplitKeepingLineEnds gives them) after the re-timing, all computed before
// any is returned: a cue whose time line cannot be read, or whose new time would be negative or
// past 99:59:59,999, throws Error naming the cue, and nothing has changed. Cues stay in their
// order, overlapping or not.
std::vector<std::string> RetimeSubRipLines(std::span<const std::string> lines, const RealFrameMap& map,
                                           const FrameTiming& timing);

}  // namespace cuemender
