// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/conversion_summary.h"

#include "common/error.h"
#include "common/translate.h"
#include "resync/rate_pairs.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cuemender {

namespace {

// Writes the report on two sync points in a fixed order: the points, the speed, the offset, then
// the warnings. DescribeConversion takes speed and offset from the points alone, in double
// arithmetic, while LowestMappedFrame runs MapFrame over the subtitle's lines. The second's result
// is the first's lowestFrame, so a caller has to walk the lines beforehand to get the warning on
// negative frames.
constexpr double kSlowest = 0.5;
constexpr double kFastest = 2.0;

// `format` may be a translation: it keeps each %-field of the English text, in order.
std::string Format(const char* format, auto... values)
{
    // Holds 319 bytes and the closing zero; snprintf cuts a longer text there.
    char text[320];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

std::string DescribeConversion(const ConversionPoints& p, double videoRate, std::optional<int32_t> lowestFrame)
{
    std::string text =
        Format(translate("ConversionSummary", "First point: subtitle frame %d shows at video frame %d\n").c_str(),
               p.firstSub, p.firstWant) +
        Format(translate("ConversionSummary", "Last point: subtitle frame %d shows at video frame %d\n").c_str(),
               p.lastSub, p.lastWant);
    // The division below needs two different subtitle frames, so the report ends here without
    // speed, offset or further warnings.
    if (p.lastSub == p.firstSub) {
        text += translate("ConversionSummary",
                          "Warning: both points are at the same subtitle frame; they do not define a speed.\n");
        return text;
    }
    const double scale = double(p.lastWant - p.firstWant) / double(p.lastSub - p.firstSub);
    // A scale of 0 (both points at one video frame) or below (points in reverse order) is not
    // looked up; it is shown as a plain number and meets the warning further down.
    const std::optional<RatePair> rates = scale > 0 ? MatchRatePair(scale) : std::nullopt;
    if (rates && rates->subtitle == rates->video)
        text += translate("ConversionSummary", "Speed: unchanged\n");
    else if (rates)
        text += Format(translate("ConversionSummary", "Speed: x%.5f, as from %g to %g frames per second\n").c_str(),
                       scale, rates->subtitle, rates->video);
    else
        text += Format(translate("ConversionSummary", "Speed: x%.5f\n").c_str(), scale);

    // Where the subtitle's frame 0 lands: the shift of every line before the speed change.
    double offsetFrames = p.firstWant - p.firstSub * scale;
    if (std::abs(offsetFrames) < 1e-6)
        offsetFrames = 0;  // no "-0"
    // With points 1000 to 1100 and 25000 to 25100 the scale is 1 and the offset 100 frames, shown
    // as +4.000 seconds at 25 frames per second. A plus sign means later.
    if (videoRate > 0)
        text += Format(translate("ConversionSummary", "Offset: %+.3f seconds\n").c_str(), offsetFrames / videoRate);
    else
        text += Format(translate("ConversionSummary", "Offset: %+.0f frames\n").c_str(), std::round(offsetFrames));

    // Exactly 0.5 and 2 pass without a warning; zero and negative scales get it.
    if (!(scale >= kSlowest && scale <= kFastest))
        text += translate("ConversionSummary",
                          "Warning: a speed change outside x0.5 to x2 is unlikely; check the points.\n");
    if (lowestFrame && *lowestFrame < 0)
        text += Format(
            translate("ConversionSummary", "Warning: some lines would get negative frames (down to %d).\n").c_str(),
            *lowestFrame);
    return text;
}

std::optional<int32_t> LowestMappedFrame(std::span<const std::string> lines, const FrameMap& map)
{
    std::optional<int32_t> lowest;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || IsFrameRateLine(static_cast<int32_t>(i), lines[i]))
            continue;
        try {
            const SubtitleLineParts parts = SplitSubtitleLine(lines[i]);
            // Both ends are mapped because a negative scale makes the end the lower one. If either
            // field cannot be read, the Error comes before `lowest` changes, so the line adds
            // nothing.
            const int32_t frame =
                std::min(MapFrame(map, ParseFrameNumber(parts.start)), MapFrame(map, ParseFrameNumber(parts.end)));
            lowest = lowest ? std::min(*lowest, frame) : frame;
        } catch (const Error&) {
            // A line the conversion will name in its own message.
        }
    }
    // Still empty when no line could be read, which DescribeConversion takes as no warning, just
    // as it does a lowest frame of 0 or more.
    return lowest;
}

}  // namespace cuemender
