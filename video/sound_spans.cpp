// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/sound_spans.h"

#include "video/subtitle_index.h"

#include <algorithm>
#include <utility>

namespace cuemender {

// Turns the subtitle lines into an interval index once, in Build, and answers questions about a
// window of frames from it. Within reports each span's place in the whole index as its order, so a
// span's lane does not change as the window moves.
SoundSpans SoundSpans::Build(int32_t count, const std::function<std::string_view(int32_t)>& lineAt)
{
    std::vector<IntervalIndex::Interval> spans;
    // A negative count cast to size_t would ask for a huge reserve.
    spans.reserve(static_cast<size_t>(std::max(count, 0)));
    ForEachShownLine(count, lineAt, [&](int32_t start, int32_t end, int32_t line) {
        spans.push_back({start, end, line});
    });
    SoundSpans built;
    built.index_ = IntervalIndex(std::move(spans));
    return built;
}

void SoundSpans::Within(int32_t first, int32_t last, std::vector<LineSpan>& out) const
{
    out.clear();
    index_.Within(first, last, [&](size_t place, const IntervalIndex::Interval& span) {
        out.push_back({span.start, span.end, span.id, static_cast<int32_t>(place)});
    });
    // Turns the index's order round, so that callers get the spans by rising start.
    std::reverse(out.begin(), out.end());
}

std::vector<LineSpan> SoundSpans::Within(int32_t first, int32_t last) const
{
    std::vector<LineSpan> out;
    Within(first, last, out);
    return out;
}

}  // namespace cuemender
