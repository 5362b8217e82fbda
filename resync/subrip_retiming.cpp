// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/subrip_retiming.h"

#include "common/error.h"
#include "subtitle/subrip.h"

#include <cmath>

namespace cuemender {

namespace {

int64_t CheckedTime(int64_t ms, const SubRipCue& cue, size_t place)
{
    if (ms < 0 || ms > kMaxSubRipMilliseconds) {
        const std::string name = cue.number.empty() ? "at place " + std::to_string(place) : cue.number;
        throw Error("Cue " + name + ": the new time " + (ms < 0 ? "is negative" : "is past 99:59:59,999"));
    }
    return ms;
}

}  // namespace

int64_t RetimeMilliseconds(int64_t milliseconds, const RealFrameMap& map, const FrameTiming& timing)
{
    const long double position = timing.Position(static_cast<double>(milliseconds) / 1000.0);
    const long double mapped = MapPosition(map, position);
    const long double seconds = timing.Seconds(static_cast<double>(mapped));
    // Halves away from zero; a millionth of a millisecond is below what the arithmetic can tell
    // apart, so a half that came out a hair short still counts as one.
    const long double exact = seconds * 1000.0L;
    const long double ms = std::round(exact + (exact < 0 ? -1e-6L : 1e-6L));
    // Far outside any time a file can hold; kept finite for the range check.
    if (!(std::fabs(ms) < 1e15L))
        return ms < 0 ? -1 : kMaxSubRipMilliseconds + 1;
    return static_cast<int64_t>(ms);
}

std::vector<std::string> RetimeSubRipLines(std::span<const std::string> lines, const RealFrameMap& map,
                                           const FrameTiming& timing)
{
    return RetimeSubRipLinesEach(
        lines, [&map](size_t) -> const RealFrameMap& { return map; }, timing);
}

std::vector<std::string> RetimeSubRipLinesEach(std::span<const std::string> lines,
                                               const std::function<const RealFrameMap&(size_t cue)>& mapOf,
                                               const FrameTiming& timing)
{
    const std::vector<SubRipCue> cues = ReadSubRipCues(lines);
    std::vector<std::string> out(lines.begin(), lines.end());
    for (size_t i = 0; i < cues.size(); ++i) {
        const SubRipCue& cue = cues[i];
        const RealFrameMap& map = mapOf(i);
        const SubRipTimeFields& f = cue.times;
        const int64_t start = CheckedTime(RetimeMilliseconds(f.start, map, timing), cue, i + 1);
        const int64_t end = CheckedTime(RetimeMilliseconds(f.end, map, timing), cue, i + 1);
        std::string& line = out[cue.timeLine];
        // The end field first: replacing it leaves the start field's place as it was.
        line.replace(f.endPos, f.endLength, FormatSubRipTime(end, f.endSeparator));
        line.replace(f.startPos, f.startLength, FormatSubRipTime(start, f.startSeparator));
    }
    return out;
}

}  // namespace cuemender
