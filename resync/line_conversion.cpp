// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/line_conversion.h"

#include "common/error.h"
#include "resync/conversion_check.h"
#include "resync/timed_retiming.h"
#include "resync/time_map.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

namespace cuemender {

// Computes a subtitle's re-timed lines as a new list and leaves the input as it was.
// ConvertDocumentContent is the entry for a whole document: it checks the points by making the
// frame map, then sends MicroDVD lines through that map, or a timed format's cues through a map of
// exact positions. The MicroDVD functions share one loop, which throws at the first line it cannot
// convert, so the caller gets either a full list or none.
std::vector<std::string> ConvertMicroDvdLines(std::span<const std::string> lines, const FrameMap& map, double videoRate)
{
    return ConvertMicroDvdLinesEach(
        lines, [&map](int32_t) -> const FrameMap& { return map; }, videoRate);
}

std::vector<std::string> ConvertMicroDvdLinesEach(std::span<const std::string> lines, const MapOfLine& mapOf,
                                                  double videoRate)
{
    std::vector<std::string> converted;
    converted.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            // Keeps one output line for each input line, so line indices mean the same before and
            // after.
            converted.emplace_back();
            continue;
        }
        // The frame-rate line keeps its frames; its rate becomes the video's, whose frames the
        // re-timed lines now count.
        if (IsFrameRateLine(static_cast<int32_t>(i), line)) {
            converted.push_back(ConvertedFrameRateLine(line, videoRate));
            continue;
        }
        const FrameMap& map = mapOf(static_cast<int32_t>(i));
        // Nothing is caught here: an unreadable field ends the whole conversion, where
        // FindBrokenLineEach would pass over the line.
        const SubtitleLineParts parts = SplitSubtitleLine(line);
        const int32_t start = ParseFrameNumber(parts.start);
        const int32_t end = ParseFrameNumber(parts.end);
        // A frame past the range of frame numbers would wrap round into a wrong one: refused.
        const int64_t s = MapFrameUnwrapped(map, start);
        const int64_t e = MapFrameUnwrapped(map, end);
        if (map.DifferenceWrapped || s != MapFrame(map, start) || e != MapFrame(map, end))
            throw Error(DescribeBrokenLine({BrokenLine::Kind::OutOfRange, static_cast<int32_t>(i), s, e}));
        // The casts lose nothing, since both values were just found equal to MapFrame's 32-bit
        // results. With scale 1 and offset 50, frames 100 and 250 become 150 and 300.
        converted.push_back(JoinSubtitleLine(static_cast<int32_t>(s), static_cast<int32_t>(e), parts.rest));
    }
    return converted;
}

long double SubRipPointPosition(std::span<const SubRipCue> cues, const FrameTiming& timing, int32_t line,
                                int32_t subFrame)
{
    // Covers the -1 of a PointLines that is not known, as well as an index past the last cue.
    if (line < 0 || static_cast<size_t>(line) >= cues.size())
        return subFrame;
    const int64_t start = cues[static_cast<size_t>(line)].times.start;
    // The cue's start is used only while it still falls in the point's frame; otherwise the frame
    // number itself counts.
    if (timing.FrameAt(start) != subFrame)
        return subFrame;
    return timing.Position(static_cast<double>(start) / 1000.0);
}

// Takes the same steps as SubRipPointPosition on another cue type; a change to the rule belongs in
// both.
long double TimedPointPosition(std::span<const TimedCue> cues, const FrameTiming& timing, int32_t line,
                               int32_t subFrame)
{
    if (line < 0 || static_cast<size_t>(line) >= cues.size())
        return subFrame;
    const int64_t start = cues[static_cast<size_t>(line)].start.ms;
    if (timing.FrameAt(start) != subFrame)
        return subFrame;
    // Cue times are whole milliseconds and Position takes seconds: 83500 becomes 83.5.
    return timing.Position(static_cast<double>(start) / 1000.0);
}

std::vector<std::string> ConvertDocumentContent(const SubtitleDocument& document, int32_t W1, int32_t W2, int32_t S1,
                                                int32_t S2, double videoRate, PointLines lines)
{
    // Points that define no map are reported as for any subtitle.
    const FrameMap frames = MakeFrameMap(W1, W2, S1, S2);
    const TimedFormat* timed = document.Timed();
    // Only this branch uses `videoRate`; for a timed format its value has no effect.
    if (timed == nullptr)
        return ConvertMicroDvdLines(document.Content(), frames, videoRate);
    const FrameTiming& timing = document.Timing();
    const std::vector<TimedCue> cues = timed->Read(document.Content(), false);
    // Only the subtitle side is refined to the cues' exact starts; W1 and W2 stay whole frames.
    // The same `timing` must serve here and in the re-timing below, because the map's positions
    // are counted in it.
    const RealFrameMap map = MakeRealPointMap(W1, W2, TimedPointPosition(cues, timing, lines.first, S1),
                                              TimedPointPosition(cues, timing, lines.last, S2));
    return RetimeTimedLines(*timed, document.Content(), map, timing);
}

}  // namespace cuemender
