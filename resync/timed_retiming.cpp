// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/timed_retiming.h"

namespace cuemender {

// Moves the times of a timed subtitle through a frame map and writes them back over their old
// text. RetimeTimedLines passes its single map to RetimeTimedLinesEach, which reads the cues and
// converts each time with RetimeExactMilliseconds.
long double RetimeExactMilliseconds(int64_t milliseconds, const RealFrameMap& map, const FrameTiming& timing)
{
    // At an even 25 frames a second from zero, 2000 ms is position 50; Scale 2, From 0 and To 10
    // make it 110, or 4400 ms.
    const long double position = timing.Position(static_cast<double>(milliseconds) / 1000.0);
    const long double mapped = MapPosition(map, position);
    return static_cast<long double>(timing.Seconds(static_cast<double>(mapped))) * 1000.0L;
}

std::vector<std::string> RetimeTimedLines(const TimedFormat& format, std::span<const std::string> lines,
                                          const RealFrameMap& map, const FrameTiming& timing)
{
    // The spelled-out reference return type matters: a lambda returning a copy would leave the
    // caller's reference dangling.
    return RetimeTimedLinesEach(
        format, lines, [&map](size_t) -> const RealFrameMap& { return map; }, timing);
}

std::vector<std::string> RetimeTimedLinesEach(const TimedFormat& format, std::span<const std::string> lines,
                                              const std::function<const RealFrameMap&(size_t cue)>& mapOf,
                                              const FrameTiming& timing)
{
    const std::vector<TimedCue> cues = format.Read(lines, false);
    std::vector<std::string> out(lines.begin(), lines.end());
    const auto retimed = [&](const TimeField& field, const TimedCue& cue, const RealFrameMap& map) {
        // Rounding comes before the check, since it can carry a time past what the field holds.
        const int64_t ms = RoundToUnit(RetimeExactMilliseconds(field.ms, map, timing), format.Unit(field));
        CheckCueTime(format, ms, field, cue);
        return format.FormatTime(ms, field);
    };
    for (size_t i = 0; i < cues.size(); ++i) {
        const TimedCue& cue = cues[i];
        // The index counts cues, not lines; cue.line finds the text.
        const RealFrameMap& map = mapOf(i);
        const std::string start = retimed(cue.start, cue, map);
        const std::string end = cue.end.present ? retimed(cue.end, cue, map) : std::string();
        std::string& line = out[cue.line];
        // The later field first: replacing it leaves the earlier one's place as it was.
        if (cue.end.present)
            line.replace(cue.end.pos, cue.end.length, end);
        line.replace(cue.start.pos, cue.start.length, start);
    }
    return out;
}

}  // namespace cuemender
