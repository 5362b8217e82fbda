// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion through two sync points, decided in one place for the window (ENTER, ENTER and
// Yes) and the command line: which line may be a point, the map two points define (or why they
// define none), and every line re-timed through them.

#include "resync/frame_map.h"
#include "resync/line_conversion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cuemender {

class SubtitleDocument;

struct TwoPoints {
    PointLines lines;  // the lines the points are on
    int32_t S1 = 0;    // the subtitle frames their lines start at
    int32_t S2 = 0;
    int32_t W1 = 0;  // the video frames they should show at
    int32_t W2 = 0;
};

// Why no point can be on `line` (the frame-rate line never is one); nullopt when one can.
std::optional<std::string> PointLineRefusal(int32_t line, const std::string& text);

// What to do when the points define no map: choose two lines, lines that start at different
// frames, or (`sameVideoFrameAdvice`) other video frames.
std::string NoMapReason(const TwoPoints& points, std::string_view sameVideoFrameAdvice);

// The frame map of the points. Throws Error, followed by NoMapReason, when they define none.
FrameMap MapOfPoints(const TwoPoints& points, std::string_view sameVideoFrameAdvice);

// Every line of `document` re-timed through the points, as ApplyConversion takes them: MicroDVD
// frames through the points' map (the frame-rate line takes `videoRate` when above 0), SubRip
// times through the points' exact times. Throws as ConvertDocumentContent, before anything changed.
std::vector<std::string> ConvertThroughPoints(const SubtitleDocument& document, const TwoPoints& points,
                                              double videoRate);

}  // namespace cuemender
