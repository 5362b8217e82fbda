#pragma once
// Sharpens a fit of the lines to the speech: every line whose start lies near exactly one speech
// onset gives a pair (subtitle frame, onset), and a straight line through those pairs gives the
// scale and offset to a fraction of a frame, where the correlation gives them to a frame.

#include "speech/line_fit.h"
#include "speech/speech_frames.h"
#include "speech/timed_lines.h"

#include <span>
#include <vector>

namespace cuemender {

// `lines` sorted by start; `rate`: the video's frames per second, `origin` its first frame's time;
// `search`: seconds around a line's mapped start where its onset may lie. A scale within reach of a
// common frame-rate change is taken as that change. Returns `fit` when too few lines pair up.
LineFit RefineOnOnsets(std::span<const TimedLine> lines, std::span<const SpeechOnset> onsets,
                       const LineFit& fit, double rate, double origin, double search);

}  // namespace cuemender
