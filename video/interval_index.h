// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spans of frames, each from its start frame to its end frame (both included), found by the frames
// they cover: the lines shown at a frame, the lines reaching into a window of frames. Built once
// when the spans change; a query is a binary search over the spans sorted by start, then a walk
// back over those that started earlier while the latest end so far still reaches the frames
// asked for. The walk skips whole blocks of spans that all ended before them, so that one span
// lasting the whole film does not make every query visit every span.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cuemender {

class IntervalIndex {
public:
    struct Interval {
        int32_t start;  // first frame
        int32_t end;    // last frame (included), not before start
        int32_t id;     // the caller's name for it: a line's index in the file
    };

    IntervalIndex() = default;
    // Indexes `intervals`, given in any order; those starting on the same frame keep the order
    // they are given in.
    explicit IntervalIndex(std::vector<Interval> intervals);

    // The ids of the intervals that cover `frame`, in ascending order, into `ids` (cleared first).
    void IdsAt(int32_t frame, std::vector<int32_t>& ids) const;

    // Calls take(place, interval) for every interval reaching into frames `first`..`last` (both
    // included), from the latest start back; `place` is its index in ByStart(). Nothing when
    // `last` is before `first`.
    template <class Take>
    void Within(int32_t first, int32_t last, Take&& take) const;

    // Every interval by start, those with equal starts in the order given.
    const std::vector<Interval>& ByStart() const { return byStart_; }
    size_t Size() const { return byStart_.size(); }

private:
    std::vector<Interval> byStart_;
    std::vector<int32_t> latestEnd_;  // latestEnd_[i]: the highest end among byStart_[0..i]
    std::vector<int32_t> blockEnd_;   // blockEnd_[b]: the highest end in block b of kBlock intervals
    static constexpr size_t kBlock = 64;
};

template <class Take>
void IntervalIndex::Within(int32_t first, int32_t last, Take&& take) const
{
    if (last < first)
        return;
    const auto after = std::upper_bound(byStart_.begin(), byStart_.end(), last,
                                        [](int32_t frame, const Interval& s) { return frame < s.start; });
    for (auto i = static_cast<size_t>(after - byStart_.begin()); i > 0 && latestEnd_[i - 1] >= first;) {
        if (i % kBlock == 0 && blockEnd_[i / kBlock - 1] < first) {
            i -= kBlock;  // every interval of the block ended before `first`
            continue;
        }
        --i;
        if (byStart_[i].end >= first)
            take(i, byStart_[i]);
    }
}

}  // namespace cuemender
