// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion through more than two sync points, for a video that is not the subtitle's film
// stretched and shifted as one piece (a scene cut out or added, adverts removed). The points, in
// line order, cut the lines into segments: the lines between two neighbouring points go
// through the map of those two points; the lines before the first point through the first
// segment's map, those after the last point through the last one's. Each segment's map is the map
// of two points: MicroDVD frames through the frame map (FrameMap), times (SubRip and the other timed formats) through
// exact times (RealFrameMap), so that two points re-time every line exactly as the two-point conversion.

#include "resync/conversion_check.h"
#include "resync/frame_map.h"
#include "resync/point_set.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

class SubtitleDocument;

// A point with the subtitle frame its line starts at.
struct FramePoint {
    int32_t line = 0;
    int32_t subFrame = 0;
    int32_t videoFrame = 0;

    bool operator==(const FramePoint&) const = default;
};

// The points as a conversion takes them: in line order, one a line (a later one in `points`
// replacing an earlier one on its line), each with the frame its line starts at. Throws Error with
// the user's message, naming the points: fewer than two points, a point outside the lines, on the
// frame-rate line or on a line without frame numbers, and points whose video frames or subtitle
// frames do not increase with their lines.
std::vector<FramePoint> PointsOnLines(const SubtitleDocument& document, std::span<const LinePoint> points);

// Throws Error, naming both points, for points (in line order) whose subtitle or video frames do
// not increase with their lines.
void CheckPointOrder(std::span<const FramePoint> points);

// How far a segment's speed may stray from the others' before it is pointed out: a bad point, or
// a cut inside the segment.
inline constexpr double kOddSpeed = 0.03;

struct PointSegment {
    FramePoint from;
    FramePoint to;
    double speed = 1;         // video frames a subtitle frame
    double offsetFrames = 0;  // where the subtitle's frame 0 lands through this segment's map
    bool odd = false;         // its speed differs from the segments' median by more than kOddSpeed
};

// One segment between each two neighbouring points (in line order, frames increasing).
std::vector<PointSegment> DescribeSegments(std::span<const FramePoint> points);

// The segment (index into DescribeSegments) line `line` goes through: the one between the points
// around it, the outer one before the first point and after the last. An inner point's own line
// goes through the neighbouring segment whose speed is nearer that from the first point to the
// last (the later one when both are as near): a cut between two points leaves each of their lines
// on its own side. Points in line order, frames increasing.
size_t SegmentOfLine(std::span<const FramePoint> points, int32_t line);

// The frame map of each segment. Throws as MakeFrameMap.
std::vector<FrameMap> SegmentMaps(std::span<const FramePoint> points);

// The first MicroDVD line the points' maps would break, as FindBrokenLine.
std::optional<BrokenLine> FindBrokenLineThroughPoints(std::span<const std::string> lines,
                                                      std::span<const FramePoint> points);

// Every segment in a few lines for the confirmation, the odd ones pointed out. `videoRate`: the
// video's frames per second, 0 when unknown (offsets are then given in frames).
std::string DescribeSegmentsText(std::span<const PointSegment> segments, double videoRate);

// The document's content (SubtitleDocument::Content()) after the conversion through the points,
// for ApplyConversion: a MicroDVD file's lines through their segments' frame maps (the frame-rate
// line takes `videoRate` when above 0), a timed file's times through their segments' exact maps
// (each point's cue starting exactly at its video frame's start). Throws Error with the user's
// message (as PointsOnLines, and as ConvertDocumentContent for lines that cannot be read or would
// wrap round), before anything is changed.
std::vector<std::string> ConvertThroughManyPoints(const SubtitleDocument& document, std::span<const LinePoint> points,
                                                  double videoRate);

}  // namespace cuemender
