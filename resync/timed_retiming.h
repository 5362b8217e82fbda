// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Re-timing a file of a timed format through the frame map of the two points. The map is in video
// frames; a cue's times go through it as exact times: a time becomes its fractional frame position
// at the video's frame timing, goes through the map in real numbers (RealFrameMap), and the time
// of the new position is rounded to the field's own unit (TimedFormat::Unit), halves away from
// zero. Only the time fields' bytes change, each written as it was (TimedFormat::FormatTime); a
// field the cue does not have stays as it is.

#include "resync/time_map.h"
#include "subtitle/frame_timing.h"
#include "subtitle/timed_format.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

// A time through the map, in exact milliseconds.
long double RetimeExactMilliseconds(int64_t milliseconds, const RealFrameMap& map, const FrameTiming& timing);

// The file's lines (as SplitKeepingLineEnds gives them) after the re-timing, all computed before
// any is returned: a cue the format's strict reader refuses, or whose new time the field cannot
// hold, throws Error naming the cue, and nothing has changed. Cues stay in their order,
// overlapping or not.
std::vector<std::string> RetimeTimedLines(const TimedFormat& format, std::span<const std::string> lines,
                                          const RealFrameMap& map, const FrameTiming& timing);

// As RetimeTimedLines, each cue (its index among the cues) through the map `mapOf` gives for it.
std::vector<std::string> RetimeTimedLinesEach(const TimedFormat& format, std::span<const std::string> lines,
                                              const std::function<const RealFrameMap&(size_t cue)>& mapOf,
                                              const FrameTiming& timing);

}  // namespace cuemender
