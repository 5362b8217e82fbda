// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maps of a film with cuts: when no single map fits the subtitle and a cut shows, the lines
// either side of it are fitted again, each side on its own and judged as the whole subtitle is.
// A side that shows a cut of its own is split again. A side whose map cannot be trusted gets none,
// and where a side's lines lie as well elsewhere on the sound (material that repeats) no side does.

#include "speech/fit_trust.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

struct RepairedSide {
    size_t from = 0;  // its lines: [from, to) of the lines
    size_t to = 0;
    std::optional<TimeMap> map;  // when trusted
};

struct RepairedCut {
    double time = 0;  // seconds on the file's clock the cut lies between
    double until = 0;
    std::optional<double> move;  // seconds the lines after it lie later than those before (> 0: added)
    // The maps the cut search found for the lines before it and after it, trusted or not: where the
    // other side's speech lies when that side has no trusted map of its own.
    std::optional<TimeMap> before;
    std::optional<TimeMap> after;
};

struct CutRepair {
    std::vector<RepairedSide> sides;  // in line order, one more than the cuts
    std::vector<RepairedCut> cuts;    // by time
    bool repeats = false;             // a side's lines lie as well elsewhere (the sound repeats): no side has a map
};

// `lines` sorted by start, `whole` their judged fit (with a cut), the rest as for JudgeFit.
CutRepair RepairCuts(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
                     std::span<const double> frameTimes, const JudgedFit& whole,
                     const std::function<bool(double)>& progress = {});

}  // namespace cuemender
