// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/subtitle_index.h"

#include "common/error.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

#include <algorithm>
#include <utility>

namespace cuemender {

// Filters subtitle lines into frame spans and makes them searchable by frame. Build collects what
// the filter passes on into an interval index, which both LinesAt forms query. Each span's id is
// the line's position among all lines, so skipped lines leave gaps instead of shifting later ids.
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
        // Equal frames pass: 40 to 40 shows for one frame, while 40 to 39 is dropped.
        if (end >= start)
            take(start, end, i);
    }
}

SubtitleIndex SubtitleIndex::Build(int32_t count, const std::function<std::string_view(int32_t)>& lineAt)
{
    std::vector<IntervalIndex::Interval> spans;
    // Clamped because a negative count cast to size_t would ask for a huge allocation; skipped
    // lines leave some capacity unused.
    spans.reserve(static_cast<size_t>(std::max(count, 0)));
    ForEachShownLine(count, lineAt, [&](int32_t start, int32_t end, int32_t line) {
        spans.push_back({start, end, line});
    });
    SubtitleIndex index;
    index.index_ = IntervalIndex(std::move(spans));
    return index;
}

void SubtitleIndex::LinesAt(int32_t frame, std::vector<int32_t>& lines) const
{
    index_.IdsAt(frame, lines);
}

std::vector<int32_t> SubtitleIndex::LinesAt(int32_t frame) const
{
    std::vector<int32_t> lines;
    LinesAt(frame, lines);
    return lines;
}

}  // namespace cuemender
