#pragma once
// When no single map lays the whole subtitle over the speech, the film may have a cut: a stretch
// missing from the video or added to it. Then the lines before the cut follow one map and the
// lines after it another, moved by the length of the stretch; the cut lies between the last line
// of the first map and the first line of the second.

#include "speech/onset_fit.h"

#include <optional>
#include <span>

namespace cuemender {

struct CutGuess {
    double time = 0;      // seconds on the file's clock
    double move = 0;      // seconds the second map lies after the first (negative: before)
    size_t firstAfter = 0;  // index of the first line after the cut
};

// `lines` sorted by start, `map` the best single map of them all. Nothing when no second map
// explains the lines the first one leaves out.
std::optional<CutGuess> FindCut(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                                const OnsetSearch& search, const TimeMap& map);

}  // namespace cuemender
