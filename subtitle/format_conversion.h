// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Between SubRip times and MicroDVD frames, at the frames of a FrameTiming: a time falls on the
// last frame starting no more than half a millisecond after it (FrameTiming::FrameAt); a frame
// stands for its start, rounded to the millisecond (FrameTiming::Milliseconds). A frame turned
// into a time and back is the same frame.

#include "subtitle/frame_timing.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_file.h"

#include <span>
#include <string>
#include <vector>

namespace cuemender {

// One MicroDVD line a cue: "{start}{end}" and its text rows joined with "|".
std::string SubRipCueLine(const SubRipCue& cue, const FrameTiming& timing);
std::vector<std::string> SubRipViewLines(std::span<const SubRipCue> cues, const FrameTiming& timing);

// A SubRip file's lines (as SplitKeepingLineEnds gives them) as a MicroDVD file: a line a cue,
// written with CR LF; a byte-order mark stays in front. Throws as ReadSubRipCues.
SubtitleText SubRipToMicroDvd(std::span<const std::string> lines, const FrameTiming& timing);

// A MicroDVD file as SubRip bytes: a cue a line, numbered from 1, "|" becoming a line break, lines
// ending in CR LF, each cue followed by a blank line; the frame-rate line and empty lines become
// no cue, a byte-order mark stays in front. Throws Error quoting a line whose frame fields cannot
// be read, or naming the cue whose time would be negative or past 99:59:59,999.
std::string MicroDvdToSubRip(const SubtitleText& text, const FrameTiming& timing);

}  // namespace cuemender
