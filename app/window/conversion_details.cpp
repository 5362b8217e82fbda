// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/conversion_details.h"

#include "app/features/points_feature.h"
#include "app/window/main.h"
#include "common/error.h"
#include "common/translate.h"
#include "media/media_player.h"
#include "resync/conversion_check.h"
#include "resync/conversion_summary.h"
#include "resync/piecewise_conversion.h"

namespace cuemender {

namespace {

// Every segment of a conversion through more than two points; empty when the points cannot be
// followed (the conversion then says why).
QString ManyPointsDetails(const TForm1& window, const std::vector<LinePoint>& all)
{
    std::vector<FramePoint> points;
    std::optional<BrokenLine> broken;
    try {
        points = PointsOnLines(window.SubtitleDoc, all);
        broken = FindBrokenLineThroughPoints(window.SubtitleDoc.Text().lines, points);
    } catch (const Error&) {
        return {};
    }
    // Without a chosen video the player is not asked, and a rate of 0 is passed on.
    const double rate = window.VideoChosen() ? window.VideoPlayer->FrameRate() : 0;
    std::string text = Filled(translate("ConversionDetails", "%1 sync points, each segment through its own pair:"),
                              {std::to_string(points.size())}) +
                       "\n" + DescribeSegmentsText(DescribeSegments(points), rate);
    // Unlike the two-point details, this warns of any kind of broken line, negative frames
    // included.
    if (broken)
        text += Filled(translate("ConversionDetails", "Warning: %1"), {DescribeBrokenLine(*broken)}) + "\n";
    return QString::fromStdString(text);
}

}  // namespace

// Takes the many-points route above two points, the same limit as ConvertSubtitle, so the details
// describe the kind of conversion that would run. Otherwise, or without the points feature, the
// four frame fields are read.
QString ConversionDetails(const TForm1& window)
{
    if (const auto* added = window.Feature<PointsFeature>(); added != nullptr) {
        const std::vector<LinePoint> all = added->PointsOfConversion();
        if (all.size() > 2)
            return ManyPointsDetails(window, all);
    }
    ConversionPoints points;
    // FrameField throws for text that is no frame number, so one bad field is enough to give empty
    // details.
    try {
        points = {window.FrameField(window.FirstSubFrame), window.FrameField(window.FirstWantFrame),
                  window.FrameField(window.LastSubFrame), window.FrameField(window.LastWantFrame)};
    } catch (const Error&) {
        return {};
    }
    // Both stay empty when no map can be made; the points are still described, without a lowest
    // frame or a broken line.
    std::optional<int32_t> lowest;
    std::optional<BrokenLine> broken;
    try {
        // The order differs from the list above: both wanted frames come first, then both subtitle
        // frames. FrameField gives int32_t for all four, so the compiler would not notice a swap.
        const FrameMap map = MakeFrameMap(points.firstWant, points.lastWant, points.firstSub, points.lastSub);
        lowest = LowestMappedFrame(window.SubtitleDoc.Text().lines, map);
        broken = FindBrokenLine(window.SubtitleDoc.Text().lines, map);
    } catch (const Error&) {
        // Points that define no map: the description says so.
    }
    const double rate = window.VideoChosen() ? window.VideoPlayer->FrameRate() : 0;
    std::string text = DescribeConversion(points, rate, lowest);
    if (broken && broken->kind != BrokenLine::Kind::Negative)  // negative frames are warned of above
        text += Filled(translate("ConversionDetails", "Warning: %1"), {DescribeBrokenLine(*broken)}) + "\n";
    return QString::fromStdString(text);
}

}  // namespace cuemender
