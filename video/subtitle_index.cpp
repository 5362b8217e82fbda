// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/subtitle_index.h"

#include "common/error.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

#include <algorithm>
#include <limits>

namespace cuemender {

void ForEachShownLine(int32_t count, const std::function<std::string_view(int32_t)>& lineAt,
                      const std::function<void(int32_t start, int32_t end, int32_t line)>& take)
{
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view line = lineAt(i);
        if (line.empty() || IsFrameRateLine(i, line))
            continue;
        int32_t start = 0;
        int32_t end = 0;
        try {
            const SubtitleLineParts parts = SplitSubtitleLine(line);
            start = ParseFrameNumber(parts.start);
            end = ParseFrameNumber(parts.end);
        } catch (const Error&) {
            continue;  // not a line a player could show
        }
        if (end >= start)
            take(start, end, i);
    }
}

SubtitleIndex SubtitleIndex::Build(int32_t count, const std::function<std::string_view(int32_t)>& lineAt)
{
    SubtitleIndex index;
    index.entries_.reserve(static_cast<size_t>(std::max(count, 0)));
    ForEachShownLine(count, lineAt,
                     [&](int32_t start, int32_t end, int32_t line) { index.entries_.push_back({start, end, line}); });
    // Files are nearly always in order already; the sort keeps lines with equal starts in file order.
    if (!std::is_sorted(index.entries_.begin(), index.entries_.end(),
                        [](const Entry& a, const Entry& b) { return a.start < b.start; }))
        std::stable_sort(index.entries_.begin(), index.entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.start < b.start; });
    const size_t n = index.entries_.size();
    index.latestEnd_.resize(n);
    index.blockEnd_.assign((n + kBlock - 1) / kBlock, std::numeric_limits<int32_t>::min());
    int32_t latest = std::numeric_limits<int32_t>::min();
    for (size_t i = 0; i < n; ++i) {
        const int32_t end = index.entries_[i].end;
        latest = std::max(latest, end);
        index.latestEnd_[i] = latest;
        index.blockEnd_[i / kBlock] = std::max(index.blockEnd_[i / kBlock], end);
    }
    return index;
}

void SubtitleIndex::LinesAt(int32_t frame, std::vector<int32_t>& lines) const
{
    lines.clear();
    auto it = std::upper_bound(entries_.begin(), entries_.end(), frame,
                               [](int32_t f, const Entry& e) { return f < e.start; });
    for (auto i = static_cast<size_t>(it - entries_.begin()); i > 0 && latestEnd_[i - 1] >= frame;) {
        if (i % kBlock == 0 && blockEnd_[i / kBlock - 1] < frame) {
            i -= kBlock;  // every line of the block ended before the frame
            continue;
        }
        --i;
        if (entries_[i].end >= frame)
            lines.push_back(entries_[i].line);
    }
    std::sort(lines.begin(), lines.end());
}

std::vector<int32_t> SubtitleIndex::LinesAt(int32_t frame) const
{
    std::vector<int32_t> lines;
    LinesAt(frame, lines);
    return lines;
}

}  // namespace cuemender
