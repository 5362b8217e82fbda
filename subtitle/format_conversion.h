// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Between SubRip times and MicroDVD frames, at the frames of a FrameTiming: a time goes to the
// first frame shown at or after it, as a player shows a cue (FrameTiming::FrameAt); a frame stands
// for its start, rounded to the millisecond (FrameTiming::Milliseconds). A frame turned into a
// time and back is the same frame.

#include "subtitle/frame_timing.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_file.h"
#include "subtitle/subtitle_format.h"
#include "subtitle/timed_format.h"

#include <optional>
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

// The frame timing a MicroDVD file's frames become times at: the video's when `timing` is one
// (not Assumed()); without a video the rate of the file's own frame-rate line ({1}{1}23.976) when
// it has one; else `timing`, the assumed rate.
FrameTiming MicroDvdFrameTiming(const SubtitleText& text, const FrameTiming& timing);

// A MicroDVD file as SubRip bytes, at MicroDvdFrameTiming: a cue a line, numbered from 1, "|"
// becoming a line break, lines ending in CR LF, each cue followed by a blank line; the frame-rate
// line and empty lines become no cue, a byte-order mark stays in front. Throws Error quoting a
// line whose frame fields cannot be read, or naming the cue whose time would be negative or past
// 99:59:59,999.
std::string MicroDvdToSubRip(const SubtitleText& text, const FrameTiming& timing);

// A file of a timed format (its lines as SplitKeepingLineEnds gives them) as a MicroDVD file: a
// line a cue (TimedViewLines), written with CR LF; a byte-order mark stays in front. Throws as
// the format's strict reader.
SubtitleText TimedToMicroDvd(const TimedFormat& format, std::span<const std::string> lines, const FrameTiming& timing);

// A MicroDVD file as a new file of a timed format, at MicroDvdFrameTiming: a cue a line, "|"
// parting its rows, the times rounded to the format's unit; the frame-rate line and empty lines
// become no cue, a byte-order mark stays in front. Throws Error quoting a line whose frame fields
// cannot be read, or naming the cue whose time lies outside what the format holds.
std::string MicroDvdToTimed(const TimedFormat& format, const SubtitleText& text, const FrameTiming& timing);

// A file of one timed format as a new file of another: each cue's times (a cue without an end
// ends as CueEnd says) rounded to the new format's unit, and its text rows; a byte-order mark
// stays in front. Throws as the reader, or naming the cue whose time the new format cannot hold.
std::string TimedToTimed(const TimedFormat& from, const TimedFormat& to, std::span<const std::string> lines);

// What the user is told after a subtitle in format `from` (its lines `text`) was written in `to`
// at `timing`: the rate its frames and times were matched at, when no video gave it. Nothing when
// the formats are the same, both count times, or a video is open.
std::optional<std::string> ConversionRateNote(const SubtitleText& text, SubtitleFormat from, SubtitleFormat to,
                                              const FrameTiming& timing);

}  // namespace cuemender
