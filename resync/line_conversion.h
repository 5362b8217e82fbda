// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every line of a MicroDVD subtitle through the frame map of the two points, as one step: the new
// lines are all computed before any is used, so a line that cannot be read changes nothing.

#include "resync/frame_map.h"
#include "subtitle/frame_timing.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_document.h"
#include "subtitle/timed_format.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

// The lines after the conversion. An empty line stays empty; the frame-rate line keeps its frames
// and takes `videoRate` (when above 0). Throws Error, quoting the subtitle's bytes, for a line
// whose frame fields cannot be read, and for one whose new frames lie past the range of frame
// numbers (DescribeBrokenLine), rather than wrapping them round.
std::vector<std::string> ConvertMicroDvdLines(std::span<const std::string> lines, const FrameMap& map,
                                              double videoRate);

// The map a line (its index) goes through, when lines go through different maps.
using MapOfLine = std::function<const FrameMap&(int32_t line)>;

// As ConvertMicroDvdLines, each line through the map `mapOf` gives for it.
std::vector<std::string> ConvertMicroDvdLinesEach(std::span<const std::string> lines, const MapOfLine& mapOf,
                                                  double videoRate);

// The subtitle lines (indices into SubtitleDocument::Text().lines) the two points were set on;
// -1 when not known.
struct PointLines {
    int32_t first = -1;
    int32_t last = -1;
};

// Where a SubRip point's subtitle frame stands in the subtitle's frame positions: the exact start
// of the cue on `line` when that cue is shown from `subFrame` (a point says "this line starts at
// that frame"), else `subFrame` itself.
long double SubRipPointPosition(std::span<const SubRipCue> cues, const FrameTiming& timing, int32_t line,
                                int32_t subFrame);

// The same for a cue of any timed format.
long double TimedPointPosition(std::span<const TimedCue> cues, const FrameTiming& timing, int32_t line,
                               int32_t subFrame);

// The document's content (SubtitleDocument::Content()) after the conversion through the two
// points, for ApplyConversion: a MicroDVD file's lines by ConvertMicroDvdLines; a timed format's
// by RetimeTimedLines at the document's frame timing, through the straight line on which each
// point's cue starts exactly at its video frame's start (TimedPointPosition). W1, W2: the video
// frames of the first and last point; S1, S2: their subtitle frames. Throws as MakeFrameMap and
// the format's conversion, before anything is done.
std::vector<std::string> ConvertDocumentContent(const SubtitleDocument& document, int32_t W1, int32_t W2, int32_t S1,
                                                int32_t S2, double videoRate, PointLines lines = {});

}  // namespace cuemender
