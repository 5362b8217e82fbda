// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/conversion_check.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

#include <limits>

namespace cuemender {

namespace {

// Maps the frames of subtitle lines without changing them and finds the line that would come out
// broken. FindBrokenLineEach does the walk, FindBrokenLine gives it one map for the whole
// subtitle, and DescribeBrokenLine turns the finding into a sentence. The walk compares the 64-bit
// result of MapFrameUnwrapped with the 32-bit one of MapFrame, and a difference means a wrap. Both
// must keep the same formula and truncation, or sound lines would be reported.
bool FitsFrameNumber(int64_t frame)
{
    return frame >= std::numeric_limits<int32_t>::min() && frame <= std::numeric_limits<int32_t>::max();
}

}  // namespace

int64_t MapFrameUnwrapped(const FrameMap& map, int32_t frame)
{
    const long double x = static_cast<long double>(int64_t{frame} + map.WideOffset) * map.FrameScale;
    constexpr long double limit = 9223372036854775808.0L;  // 2^63
    // The test is negated so that NaN, for which both comparisons are false, is refused too.
    if (!(x > -limit - 1.0L && x < limit))
        throw Error("Invalid floating point operation");
    // Cuts toward zero as MapFrame does: -0.5 becomes 0, so a frame counts as negative only from
    // -1 down.
    return static_cast<int64_t>(x);
}

std::optional<BrokenLine> FindBrokenLine(std::span<const std::string> lines, const FrameMap& map)
{
    // The written return type matters: without it the lambda would return a copy, and the
    // reference handed on would point to a dead temporary.
    return FindBrokenLineEach(lines, [&map](int32_t) -> const FrameMap& { return map; });
}

std::optional<BrokenLine> FindBrokenLineEach(std::span<const std::string> lines,
                                             const std::function<const FrameMap&(int32_t line)>& mapOf)
{
    std::optional<BrokenLine> reversed;
    std::optional<BrokenLine> negative;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || IsFrameRateLine(static_cast<int32_t>(i), line))
            continue;
        const FrameMap& map = mapOf(static_cast<int32_t>(i));
        int32_t s = 0;
        int32_t e = 0;
        int64_t newStart = 0;
        int64_t newEnd = 0;
        try {
            const SubtitleLineParts parts = SplitSubtitleLine(line);
            s = ParseFrameNumber(parts.start);
            e = ParseFrameNumber(parts.end);
            newStart = MapFrameUnwrapped(map, s);
            newEnd = MapFrameUnwrapped(map, e);
        } catch (const Error&) {
            // Also reached when a mapped frame does not fit 64 bits. ConvertMicroDvdLinesEach
            // makes the same calls without a catch, so there the Error ends the conversion.
            continue;
        }
        const auto index = static_cast<int32_t>(i);
        // The frame the 32-bit arithmetic gives is not the one the points say: it wrapped round.
        const bool wrapped = map.DifferenceWrapped || newStart != MapFrame(map, s) || newEnd != MapFrame(map, e);
        // Returned at once, as no other kind ranks higher. A result can fit and still have
        // wrapped: frame 2000000000 with offset 1000000000 and scale 0.5 gives 1500000000, but the
        // 32-bit sum wraps and gives -647483648.
        if (wrapped || !FitsFrameNumber(newStart) || !FitsFrameNumber(newEnd))
            return BrokenLine{BrokenLine::Kind::OutOfRange, index, newStart, newEnd};
        // Kept, not returned, because a later line may be out of range. A line that already ended
        // before it started is not blamed on the map. With scale -1 and offset -600, {100}{150}
        // becomes {500}{450}.
        if (!reversed && s <= e && newEnd < newStart)
            reversed = BrokenLine{BrokenLine::Kind::Reversed, index, newStart, newEnd};
        if (!negative && ((s >= 0 && newStart < 0) || (e >= 0 && newEnd < 0)))
            negative = BrokenLine{BrokenLine::Kind::Negative, index, newStart, newEnd};
    }
    return reversed ? reversed : negative;
}

std::string DescribeBrokenLine(const BrokenLine& broken)
{
    const std::string line = std::to_string(broken.line + 1);
    const std::string frames = "({" + std::to_string(broken.start) + "}{" + std::to_string(broken.end) + "})";
    switch (broken.kind) {
    case BrokenLine::Kind::OutOfRange:
        return Filled(translate("ConversionCheck",
                                "Line %1 would get a frame past the range of frame numbers %2: check both points."),
                      {line, frames});
    case BrokenLine::Kind::Reversed:
        return Filled(translate("ConversionCheck",
                                "Line %1 would end before it starts %2: the points are in reverse "
                                "order (the later line is at the earlier frame)."),
                      {line, frames});
    case BrokenLine::Kind::Negative:
        return Filled(translate("ConversionCheck",
                                "Line %1 would get negative frames %2: the video has no frame "
                                "before 0; check the first point."),
                      {line, frames});
    }
    // Each of the three kinds returns above; this serves only a value outside the enum.
    return line;
}

}  // namespace cuemender
