// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/interval_index.h"

#include <limits>
#include <utility>

namespace cuemender {

// Sorts spans by start and records the latest ends, both running and per block, which let Within
// stop early or skip a block. IdsAt is such a query with a window of one frame.
IntervalIndex::IntervalIndex(std::vector<Interval> intervals) : byStart_(std::move(intervals))
{
    // Subtitle files are nearly always in order already.
    const auto byStart = [](const Interval& a, const Interval& b) { return a.start < b.start; };
    if (!std::is_sorted(byStart_.begin(), byStart_.end(), byStart))
        std::stable_sort(byStart_.begin(), byStart_.end(), byStart);
    const size_t n = byStart_.size();
    latestEnd_.resize(n);
    // Rounds up, so 130 spans get 3 blocks. The lowest int32_t lets the first real end win.
    blockEnd_.assign((n + kBlock - 1) / kBlock, std::numeric_limits<int32_t>::min());
    int32_t latest = std::numeric_limits<int32_t>::min();
    for (size_t i = 0; i < n; ++i) {
        const int32_t end = byStart_[i].end;
        latest = std::max(latest, end);
        latestEnd_[i] = latest;
        blockEnd_[i / kBlock] = std::max(blockEnd_[i / kBlock], end);
    }
}

void IntervalIndex::IdsAt(int32_t frame, std::vector<int32_t>& ids) const
{
    ids.clear();
    Within(frame, frame, [&](size_t, const Interval& interval) { ids.push_back(interval.id); });
    // Within delivers by descending start, which says nothing about the order of ids.
    std::sort(ids.begin(), ids.end());
}

}  // namespace cuemender
