// SPDX-License-Identifier: GPL-3.0-or-later
// Re-timing the whole subtitle through the frame map of the two points, or of each pair of
// neighbouring points when more were added.
#include "app/window/main.h"

#include "app/features/points_feature.h"
#include "common/error.h"
#include "common/translate.h"
#include "media/media_player.h"
#include "resync/piecewise_conversion.h"
#include "resync/point_conversion.h"
#include "subtitle/microdvd.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

using cuemender::ParseFrameNumber;

namespace {

// A message quoting bytes of the subtitle (a field's or a line's), in UTF-8 as the error display
// wants it: read in the subtitle's encoding.
template <typename Step>
auto QuotingTheSubtitle(const toolkit::SubtitleView& view, Step step)
{
    try {
        return step();
    } catch (const cuemender::Error& e) {
        if (view.Utf8())
            throw;
        throw cuemender::Error(view.Decode(e.what()).toStdString());
    }
}

}  // namespace

int32_t TForm1::FrameField(const toolkit::Edit* field) const
{
    const std::string bytes = SubtitleEdit->Encode(field->Text());
    return QuotingTheSubtitle(*SubtitleEdit, [&] { return ParseFrameNumber(bytes); });
}

namespace {

// Why a point's frame field holds no frame number, in words a user acts on.
std::string FieldReason(bool wantedFrame, bool videoChosen)
{
    if (wantedFrame && !videoChosen)
        return cuemender::translate(
            "Convert", "No video is open: open the video, then step to the frame where the point's line begins.");
    if (wantedFrame)
        return cuemender::translate(
            "Convert", "A point's video frame must be a frame number: step the video to where its line begins.");
    return cuemender::translate(
        "Convert", "A point's line must start with its frame numbers, as {100}{250}Text: choose a subtitle line.");
}

}  // namespace

void TForm1::ConvertSubtitle()
{
    if (SubtitleDoc.LineCount() > 0)
        SubtitleDoc.CheckConvertible();
    const auto field = [this](const toolkit::Edit* edit, bool wantedFrame) {
        try {
            return FrameField(edit);
        } catch (const cuemender::Error& e) {
            throw cuemender::Error(cuemender::WithReason(e.what(), FieldReason(wantedFrame, VideoChosen())));
        }
    };
    const int32_t W1 = field(FirstWantFrame, true);
    const int32_t W2 = field(LastWantFrame, true);
    const int32_t S1 = field(FirstSubFrame, false);
    const int32_t S2 = field(LastSubFrame, false);
    // With points added beside the first and the last, each stretch of lines goes through its own
    // pair of points.
    if (const auto* added = Feature<cuemender::PointsFeature>(); added != nullptr) {
        const std::vector<cuemender::LinePoint> all = added->ConversionPoints({FirstPointLine, W1}, {CurrentLine, W2});
        if (all.size() > 2) {
            if (SubtitleDoc.Text().lines.empty())
                return;
            SubtitleDoc.ApplyConversion(QuotingTheSubtitle(*SubtitleEdit, [&] {
                return cuemender::ConvertThroughManyPoints(SubtitleDoc, all, VideoPlayer->FrameRate());
            }));
            return;
        }
    }
    const cuemender::TwoPoints points{{FirstPointLine, CurrentLine}, S1, S2, W1, W2};
    cuemender::MapOfPoints(points,
                           cuemender::translate("Convert", "step the video to where the last point's line begins."));

    if (SubtitleDoc.Text().lines.empty())
        return;
    // Times for a SubRip file, frames for MicroDVD; the last point is the line chosen now.
    SubtitleDoc.ApplyConversion(QuotingTheSubtitle(
        *SubtitleEdit, [&] { return cuemender::ConvertThroughPoints(SubtitleDoc, points, VideoPlayer->FrameRate()); }));
}
