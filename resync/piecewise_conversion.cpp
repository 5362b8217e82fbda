// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/piecewise_conversion.h"

#include "common/error.h"
#include "common/translate.h"
#include "resync/line_conversion.h"
#include "resync/point_conversion.h"
#include "resync/timed_retiming.h"
#include "resync/time_map.h"
#include "subtitle/microdvd.h"
#include "subtitle/subtitle_document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cuemender {

namespace {

// Turns sync points into a conversion made of several straight pieces. PointsOnLines sorts and
// checks the points and gives each the frame its line starts at; each neighbouring pair then
// defines one map, and SegmentOfLine picks the pair for a line. ConvertThroughManyPoints runs that
// chain for MicroDVD and timed files, while DescribeSegments and DescribeSegmentsText present the
// same pairs to the user. The lists run in parallel: n points give n - 1 segments, and segment i
// lies between points i and i + 1. The functions that take FramePoints rely on the order
// CheckPointOrder enforces and do not check it again.
std::string Number(int32_t value)
{
    return std::to_string(value);
}

// The format may come from a translation, so its conversions must still match the types of the
// values passed. Text beyond 199 characters is cut off by snprintf.
std::string Format(const std::string& format, auto... values)
{
    char text[200];
    std::snprintf(text, sizeof text, format.c_str(), values...);
    return text;
}

// Lines count from 0 here and from 1 in messages, hence line + 1. A failure to read the frame is
// thrown again with the line named and advice added, so the user can find the point.
int32_t StartFrameOf(const SubtitleDocument& document, int32_t line)
{
    try {
        return ParseFrameNumber(SubFrameText(document.Line(line)));
    } catch (const Error& e) {
        throw Error(WithReason(e.what(), Filled(translate("PiecewiseConversion",
                                                          "There is a point on line %1: a point's line must start with "
                                                          "its frame numbers, as {100}{250}Text. Remove the point or "
                                                          "choose a subtitle line."),
                                                {Number(line + 1)})));
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

// Comparing neighbours is enough, since strict increase from each point to the next orders the
// whole list. Fewer than two points pass.
void CheckPointOrder(std::span<const FramePoint> points)
{
    for (size_t i = 1; i < points.size(); ++i) {
        const FramePoint& a = points[i - 1];
        const FramePoint& b = points[i];
        // Equal frames are refused as well as falling ones; only the wording differs between the
        // two cases.
        if (b.videoFrame <= a.videoFrame)
            throw Error(WithReason(
                translate("PiecewiseConversion", "The points are not in order"),
                Filled(
                    b.videoFrame == a.videoFrame
                        ? translate("PiecewiseConversion",
                                    "The point on line %1 is at video frame %2, the same frame as the point on line "
                                    "%3 (frame %4): a later line's point must be at a later frame. Move or remove one "
                                    "of them.")
                        : translate("PiecewiseConversion",
                                    "The point on line %1 is at video frame %2, before the point on line %3 (frame "
                                    "%4): a later line's point must be at a later frame. Move or remove one of them."),
                    {Number(b.line + 1), Number(b.videoFrame), Number(a.line + 1), Number(a.videoFrame)})));
        // Equal subtitle frames would leave a span of zero, by which SegmentOfLine divides to get
        // a speed.
        if (b.subFrame <= a.subFrame)
            throw Error(WithReason(
                translate("PiecewiseConversion", "The points are not in order"),
                Filled(
                    translate("PiecewiseConversion",
                              "Line %1 starts at subtitle frame %2, not after line %3 (frame %4), though both hold "
                              "points: a point's line must start after the line of the point before it. Remove one of "
                              "them."),
                    {Number(b.line + 1), Number(b.subFrame), Number(a.line + 1), Number(a.subFrame)})));
    }
}

std::vector<FramePoint> PointsOnLines(const SubtitleDocument& document, std::span<const LinePoint> points)
{
    // PointSet sorts the points and keeps the last one given for a line, so the count below is of
    // different lines: two points on one line count as 1 and are refused.
    PointSet set;
    for (const LinePoint& point : points)
        set.Set(point);
    if (set.Size() < 2)
        throw Error(WithReason(translate("PiecewiseConversion", "Nothing was converted"),
                               set.Size() == 1 ? translate("PiecewiseConversion",
                                                           "A conversion needs two sync points or more on different "
                                                           "lines; there is 1.")
                                               : translate("PiecewiseConversion",
                                                           "A conversion needs two sync points or more on different "
                                                           "lines; there are none.")));
    std::vector<FramePoint> framed;
    framed.reserve(set.Size());
    for (const LinePoint& point : set.Points()) {
        // Must come before document.Line is asked for this line.
        if (point.line < 0 || point.line >= document.LineCount())
            throw Error(WithReason(
                translate("PiecewiseConversion", "Nothing was converted"),
                Filled(translate("PiecewiseConversion",
                                 "There is a point on line %1, which the subtitle does not have: it has %2 lines."),
                       {Number(point.line + 1), Number(document.LineCount())})));
        // Asked before the start frame is read, so the frame-rate line gets its own explanation.
        if (const auto why = PointLineRefusal(point.line, document.Line(point.line)))
            throw Error(WithReason(translate("PiecewiseConversion", "Nothing was converted"), *why));
        framed.push_back({point.line, StartFrameOf(document, point.line), point.videoFrame});
    }
    CheckPointOrder(framed);
    return framed;
}

std::vector<PointSegment> DescribeSegments(std::span<const FramePoint> points)
{
    std::vector<PointSegment> segments;
    std::vector<double> speeds;
    for (size_t i = 1; i < points.size(); ++i) {
        const FramePoint& a = points[i - 1];
        const FramePoint& b = points[i];
        PointSegment segment{a, b};
        const double subSpan = double(b.subFrame) - double(a.subFrame);
        // The order is not checked here, so a zero subtitle span gives speed 0 instead of a
        // division by zero.
        segment.speed = subSpan != 0 ? (double(b.videoFrame) - double(a.videoFrame)) / subSpan : 0;
        // Follows the segment's line back to subtitle frame 0. For points 1000 to 1060 and 2000 to
        // 2020 (subtitle to video), the speed is 0.96 and the offset 1060 - 960 = 100 frames.
        segment.offsetFrames = double(a.videoFrame) - double(a.subFrame) * segment.speed;
        if (std::abs(segment.offsetFrames) < 1e-6)
            segment.offsetFrames = 0;  // no "-0"
        segments.push_back(segment);
        speeds.push_back(segment.speed);
    }
    // A single segment has no others to differ from, so odd stays false.
    if (segments.size() < 2)
        return segments;
    // With two segments the median lies midway, so both are marked or neither: 1.0 and 1.1 are
    // each 0.05 from 1.05, beyond the 0.0315 allowed. With 1, 1 and 1.05 only the last is marked.
    const double median = Median(speeds);
    for (PointSegment& segment : segments)
        segment.odd = !(std::abs(segment.speed - median) <= kOddSpeed * std::abs(median));
    return segments;
}

size_t SegmentOfLine(std::span<const FramePoint> points, int32_t line)
{
    // Also keeps points.size() - 2 below from wrapping round.
    if (points.size() < 2)
        return 0;
    // The last point at or before the line starts its segment; the last point ends the last one.
    const auto after =
        std::upper_bound(points.begin(), points.end(), line, [](int32_t l, const FramePoint& p) { return l < p.line; });
    const size_t starting = after == points.begin() ? 0 : static_cast<size_t>(after - points.begin()) - 1;
    // Settles the outer cases: from the last point on, the index is lowered to the last segment (2
    // becomes 1 for three points). Past this return, starting is an inner point with a neighbour
    // on both sides, which the speeds below need.
    if (starting == 0 || starting >= points.size() - 1)
        return std::min(starting, points.size() - 2);
    if (points[starting].line != line)
        return starting;
    // An inner point's own line: through the segment on the side whose speed is nearer the whole
    // one's, so that by a cut between two points each of their lines keeps its own side's map.
    const auto speed = [](const FramePoint& a, const FramePoint& b) {
        return (double(b.videoFrame) - double(a.videoFrame)) / (double(b.subFrame) - double(a.subFrame));
    };
    // Take subtitle frames 1000, 2000, 2100, 3100 at video frames 1000, 2000, 2600, 3600. The
    // segment speeds are 1, 6 and 1 and the whole is about 1.24, so the second point's line takes
    // segment 0 and the third's takes segment 2. Only the lines between them use the steep middle
    // one.
    const double whole = speed(points.front(), points.back());
    const double before = speed(points[starting - 1], points[starting]);
    const double next = speed(points[starting], points[starting + 1]);
    return std::abs(before - whole) < std::abs(next - whole) ? starting - 1 : starting;
}

std::vector<FrameMap> SegmentMaps(std::span<const FramePoint> points)
{
    std::vector<FrameMap> maps;
    for (size_t i = 1; i < points.size(); ++i) {
        const FramePoint& a = points[i - 1];
        const FramePoint& b = points[i];
        // Video frames go first, subtitle frames second. All four are plain integers, so the
        // compiler would not notice a swap.
        maps.push_back(MakeFrameMap(a.videoFrame, b.videoFrame, a.subFrame, b.subFrame));
    }
    return maps;
}

std::optional<BrokenLine> FindBrokenLineThroughPoints(std::span<const std::string> lines,
                                                      std::span<const FramePoint> points)
{
    // Built once, before the search, because the lambda hands out references into this vector. At
    // least two points are needed: with fewer there are no maps, yet SegmentOfLine still answers
    // 0.
    const std::vector<FrameMap> maps = SegmentMaps(points);
    return FindBrokenLineEach(lines,
                              [&](int32_t line) -> const FrameMap& { return maps[SegmentOfLine(points, line)]; });
}

std::string DescribeSegmentsText(std::span<const PointSegment> segments, double videoRate)
{
    std::string text;
    bool anyOdd = false;
    for (size_t i = 0; i < segments.size(); ++i) {
        const PointSegment& s = segments[i];
        // An offset of 100 frames at 25 frames per second reads "+4.000 seconds". Without a rate
        // there is nothing to divide by, so whole frames are shown.
        const std::string offset =
            videoRate > 0 ? Format(translate("PiecewiseConversion", "%+.3f seconds"), s.offsetFrames / videoRate)
                          : Format(translate("PiecewiseConversion", "%+.0f frames"), std::round(s.offsetFrames));
        text += Filled(translate("PiecewiseConversion", "Lines %1 to %2: video frames %3 to %4, speed %5, offset %6"),
                       {Number(s.from.line + 1), Number(s.to.line + 1), Number(s.from.videoFrame),
                        Number(s.to.videoFrame), Format("x%.5f", s.speed), offset});
        text += s.odd ? "  " + translate("PiecewiseConversion", "<- speed differs from the others") + "\n" : "\n";
        anyOdd = anyOdd || s.odd;
    }
    // The general advice is given once after the list, however many segments were marked.
    if (anyOdd)
        text +=
            translate("PiecewiseConversion",
                      "Warning: a segment whose speed differs from the others holds a bad point or a cut: check its "
                      "points, or add one on each side of the cut.") +
            "\n";
    return text;
}

std::vector<std::string> ConvertThroughManyPoints(const SubtitleDocument& document, std::span<const LinePoint> points,
                                                  double videoRate)
{
    // Refuses bad points before any line is converted. It must outlive segmentOf, which holds a
    // reference to it.
    const std::vector<FramePoint> framed = PointsOnLines(document, points);
    const auto segmentOf = [&framed](int32_t line) { return SegmentOfLine(framed, line); };
    const TimedFormat* format = document.Timed();
    // No timed format means the lines hold MicroDVD frame numbers, so the integer frame maps
    // apply.
    if (format == nullptr) {
        const std::vector<FrameMap> maps = SegmentMaps(framed);
        return ConvertMicroDvdLinesEach(
            document.Content(), [&](int32_t line) -> const FrameMap& { return maps[segmentOf(line)]; }, videoRate);
    }
    // A timed file's cues are its lines: each goes through the exact map of its segment.
    const FrameTiming& timing = document.Timing();
    const std::vector<TimedCue> cues = format->Read(document.Content(), false);
    std::vector<RealFrameMap> maps;
    for (size_t i = 1; i < framed.size(); ++i) {
        const FramePoint& a = framed[i - 1];
        const FramePoint& b = framed[i];
        // A point's line number serves as its cue index here. The subtitle side is worked out from
        // the cues and the timing, not from the whole frame number alone.
        maps.push_back(MakeRealPointMap(a.videoFrame, b.videoFrame,
                                        TimedPointPosition(cues, timing, a.line, a.subFrame),
                                        TimedPointPosition(cues, timing, b.line, b.subFrame)));
    }
    // The segment is still chosen from the whole-frame points in framed, so timed files divide
    // their lines by the same rule as MicroDVD ones.
    return RetimeTimedLinesEach(
        *format, document.Content(),
        [&](size_t cue) -> const RealFrameMap& { return maps[segmentOf(static_cast<int32_t>(cue))]; }, timing);
}

}  // namespace cuemender
