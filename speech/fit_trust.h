// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fit of a run of the subtitle's lines to the speech, and whether it can be trusted: the lines
// must start where the speech does far more often than the same lines moved elsewhere on this
// sound would, in every part of the run, and no two maps (a cut) may explain them clearly better.
// The whole subtitle is judged this way, and so is every side of a cut on its own.

#include "speech/cut_search.h"
#include "speech/onset_fit.h"

#include <functional>
#include <optional>
#include <span>

namespace cuemender {

struct JudgedFit {
    TimeMap map;
    Agreement agreement;
    Coverage coverage;
    bool everyPart = false;       // every part of the lines follows the map
    bool strong = false;          // the lines follow it clearly, if not in every part
    bool ambiguous = false;       // they follow another map, far from this one, as well (repeated material)
    std::optional<CutGuess> cut;  // where the lines show a cut

    bool Trusted() const { return everyPart && !cut && !ambiguous; }
};

// `lines` sorted by start; `speech` the evidence per video frame at `frameTimes`, `search` the
// rises of the same evidence. With `lookForRepeats`, a map that another one far from it matches
// about as well is not trusted. With `scale`, the lines are correlated at that scale only (the
// rises still refine it) and so are the maps the cut search tries. `progress` as for
// FitLinesToSpeech (FitCancelled is thrown).
JudgedFit JudgeFit(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
                   std::span<const double> frameTimes, bool lookForRepeats,
                   const std::function<bool(double)>& progress = {}, std::optional<double> scale = std::nullopt);

}  // namespace cuemender
