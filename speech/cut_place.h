// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where exactly a cut lies, once the maps on either side of it are known. The lines tell it only
// roughly: between the last line of one map and the first of the other there is often a pause of
// seconds. Frame by frame, the speech the two maps predict is compared with the speech found: up
// to the cut the first map's lines, after it the second's. A stretch added to the video is
// predicted by neither and left out. Where both maps predict the same (a pause in both), nothing
// tells the frames apart: the cut may lie anywhere in that stretch.

#include "speech/onset_fit.h"

#include <optional>
#include <span>

namespace cuemender {

// Of the score, in frames predicted right: what a few frames of noise make.
inline constexpr double kCutPlaceSlack = 0.5;

// Video times (seconds on the file's clock) the cut may lie between.
struct CutPlace {
    double from = 0;
    double to = 0;
};

// Where the cut lies between `before` and `after`, searched from
// `from` to `to` seconds. `frameEvidence` is the speech per video frame the maps were fitted on,
// frame 0 at `before.start`. Without `after` (its side of the cut left no map), the cut is where
// the speech stops following `before`; without `before`, where it starts following `after`.
// `slack`: of the score (the frames predicted right, weighted by how clearly they are speech or
// not), what the frames around the best may fall short of it by and still be where the cut lies.
// Above the least, every frame searched that scores so counts, not only those next to the best.
CutPlace PlaceCut(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                  const std::optional<TimeMap>& before, const std::optional<TimeMap>& after, double from, double to,
                  double slack = kCutPlaceSlack);

}  // namespace cuemender
