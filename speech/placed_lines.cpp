// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/placed_lines.h"

#include "common/error.h"
#include "resync/frame_map.h"
#include "speech/timed_lines.h"

#include <algorithm>
#include <optional>

namespace cuemender {

namespace {

// The subtitle frame `line` starts at, when it is a timed line.
std::optional<int32_t> StartOf(std::span<const TimedLine> timed, int32_t line)
{
    const auto at =
        std::lower_bound(timed.begin(), timed.end(), line, [](const TimedLine& t, int32_t i) { return t.index < i; });
    if (at == timed.end() || at->index != line)
        return std::nullopt;
    return at->start;
}

// The lines `firstLine`..`lastLine` (indices in the document) through the map of `from` and `to`.
void Place(std::span<const TimedLine> timed, int32_t firstLine, int32_t lastLine, const SuggestedPoint& from,
           const SuggestedPoint& to, std::vector<PlacedLine>& out)
{
    const std::optional<int32_t> s1 = StartOf(timed, from.line);
    const std::optional<int32_t> s2 = StartOf(timed, to.line);
    if (!s1 || !s2)
        return;
    std::vector<PlacedLine> side;
    try {
        const FrameMap map = MakeFrameMap(from.frame, to.frame, *s1, *s2);
        for (const TimedLine& line : timed) {
            if (line.index < firstLine || line.index > lastLine)
                continue;
            const int32_t start = MapFrame(map, line.start);
            side.push_back({line.index, start, std::max(start, MapFrame(map, line.end))});
        }
    } catch (const Error&) {
        return;  // points that define no map, or a map past the frame numbers, place nothing
    }
    out.insert(out.end(), side.begin(), side.end());
}

}  // namespace

std::vector<PlacedLine> PlacedLines(std::span<const std::string> lines, const SyncSuggestion& suggestion)
{
    const std::vector<TimedLine> timed = TimedLines(lines);
    std::vector<PlacedLine> placed;
    if (timed.empty())
        return placed;
    if (suggestion.found) {
        Place(timed, timed.front().index, timed.back().index, suggestion.first, suggestion.last, placed);
        return placed;
    }
    for (const SuggestedSide& side : suggestion.sides)
        if (side.lines > 0 && side.points.size() >= 2)
            Place(timed, side.firstLine, side.lastLine, side.points.front(), side.points.back(), placed);
    return placed;
}

}  // namespace cuemender
