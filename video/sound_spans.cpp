// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/sound_spans.h"

#include "video/subtitle_index.h"

#include <algorithm>
#include <limits>

namespace cuemender {

SoundSpans SoundSpans::Build(int32_t count, const std::function<std::string_view(int32_t)>& lineAt)
{
    SoundSpans spans;
    spans.spans_.reserve(static_cast<size_t>(std::max(count, 0)));
    ForEachShownLine(count, lineAt,
                     [&](int32_t start, int32_t end, int32_t line) { spans.spans_.push_back({start, end, line, 0}); });
    const auto byStart = [](const LineSpan& a, const LineSpan& b) { return a.start < b.start; };
    if (!std::is_sorted(spans.spans_.begin(), spans.spans_.end(), byStart))
        std::stable_sort(spans.spans_.begin(), spans.spans_.end(), byStart);
    const size_t n = spans.spans_.size();
    spans.latestEnd_.resize(n);
    spans.blockEnd_.assign((n + kBlock - 1) / kBlock, std::numeric_limits<int32_t>::min());
    int32_t latest = std::numeric_limits<int32_t>::min();
    for (size_t i = 0; i < n; ++i) {
        LineSpan& span = spans.spans_[i];
        span.order = static_cast<int32_t>(i);
        latest = std::max(latest, span.end);
        spans.latestEnd_[i] = latest;
        spans.blockEnd_[i / kBlock] = std::max(spans.blockEnd_[i / kBlock], span.end);
    }
    return spans;
}

void SoundSpans::Within(int32_t first, int32_t last, std::vector<LineSpan>& out) const
{
    out.clear();
    if (last < first)
        return;
    auto it = std::upper_bound(spans_.begin(), spans_.end(), last,
                               [](int32_t f, const LineSpan& s) { return f < s.start; });
    for (auto i = static_cast<size_t>(it - spans_.begin()); i > 0 && latestEnd_[i - 1] >= first;) {
        if (i % kBlock == 0 && blockEnd_[i / kBlock - 1] < first) {
            i -= kBlock;  // every line of the block ended before the window
            continue;
        }
        --i;
        if (spans_[i].end >= first)
            out.push_back(spans_[i]);
    }
    std::reverse(out.begin(), out.end());
}

std::vector<LineSpan> SoundSpans::Within(int32_t first, int32_t last) const
{
    std::vector<LineSpan> out;
    Within(first, last, out);
    return out;
}

}  // namespace cuemender
