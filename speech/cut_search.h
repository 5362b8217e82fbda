// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When no single map lays the whole subtitle over the speech, the film may have a cut: a stretch
// missing from the video or added to it. Then the lines before the cut follow one map and the
// lines after it another, moved by the length of the stretch. The cut is put where the two maps
// together lay the most lines on speech, each line taken by the first map while it lies before
// the cut, by the second while it lies after it. When one side holds too few lines to give a map of
// its own, the cut is still where the lines stop following the map of the other side.

#include "speech/onset_fit.h"

#include <functional>
#include <optional>
#include <span>

namespace cuemender {

struct CutGuess {
    // Seconds on the file's clock the cut lies between, as far as the sound tells.
    double time = 0;
    double until = 0;
    // Seconds the second map lies after the first: > 0 a stretch added to the video. None when
    // only one side of the cut follows a map.
    std::optional<double> move;
    bool beforeFollows = true;  // without `move`: the lines before the cut follow a map, not those after
    double gain = 0;            // with `move`: lines the two maps lay on speech beyond the single map
    // The maps of the lines before the cut and after it, where a side has one (`map` for the side
    // that follows the single map).
    std::optional<TimeMap> before;
    std::optional<TimeMap> after;
    size_t turn = 0;  // without `move`: the first line of the side the single map does not follow
    // Without `move`: the lines the single map follows, on their own, start exactly on their speech
    // while the map (fitted to every line) scatters as a person's timing does. The scatter then
    // comes from the other side's lines.
    bool followingExact = false;
};

// `lines` sorted by start, `map` the best single map of them all, `frameEvidence` the speech per
// video frame it was fitted on. Nothing when no two maps, each strong on its side, explain the
// lines. With `scaleKnown` (the single map's scale is right, as when it fits the whole subtitle),
// the other maps are sought at that scale only. `progress` as for FitLinesToSpeech (FitCancelled
// is thrown).
std::optional<CutGuess> FindCut(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                                const OnsetSearch& search, const TimeMap& map, bool scaleKnown = false,
                                const std::function<bool(double)>& progress = {});

}  // namespace cuemender
