// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// WebVTT subtitle files (.vtt): a "WEBVTT" line (perhaps with text after it) and header lines,
// then blocks parted by blank lines. A cue's block is an optional id line, a time line
// "mm:ss.ttt --> hh:mm:ss.ttt" with cue settings after it, and text rows; NOTE, STYLE and REGION
// blocks are no cues and stay as they are. A time field keeps its form: with or without hours
// (hours are added when a time reaches one hour).

namespace cuemender {

class TimedFormat;
const TimedFormat& WebVttFormat();

}  // namespace cuemender
