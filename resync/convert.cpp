// SPDX-License-Identifier: GPL-3.0-or-later
// Re-timing the whole subtitle through the frame map of the two points.
#include "app/main.h"

#include "common/error.h"
#include "media/media_player.h"
#include "resync/frame_map.h"
#include "resync/line_conversion.h"
#include "subtitle/frame_rate_line.h"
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
        return "No video is open: open the video, then step to the frame where the point's line begins.";
    if (wantedFrame)
        return "A point's video frame must be a frame number: step the video to where its line begins.";
    return "A point's line must start with its frame numbers, as {100}{250}Text: choose a subtitle line.";
}

// Why two points define no map.
std::string MapReason(int32_t W1, int32_t W2, int32_t S1, int32_t S2, int32_t firstLine, int32_t lastLine)
{
    if (S1 == S2 && firstLine == lastLine)
        return "Both points are on line " + std::to_string(firstLine + 1) + ": choose two different lines.";
    if (S1 == S2)
        return "Both points' lines start at subtitle frame " + std::to_string(S1) +
               ": choose lines that start at different frames.";
    if (W1 == W2)
        return "Both points are at video frame " + std::to_string(W1) +
               ": step the video to where the last point's line begins.";
    return "Check both points.";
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
    const cuemender::FrameMap map = [&] {
        try {
            return cuemender::MakeFrameMap(W1, W2, S1, S2);
        } catch (const cuemender::Error& e) {
            throw cuemender::Error(
                cuemender::WithReason(e.what(), MapReason(W1, W2, S1, S2, FirstPointLine, CurrentLine)));
        }
    }();

    const std::vector<std::string>& lines = SubtitleDoc.Text().lines;
    if (lines.empty())
        return;
    if (SubtitleDoc.Format() == cuemender::SubtitleFormat::SubRip) {
        // Times, not frames: every cue's start and end through the same two points, each point's
        // cue starting exactly at its frame. The last point is the line chosen now.
        const cuemender::PointLines points{FirstPointLine, CurrentLine};
        SubtitleDoc.ApplyConversion(QuotingTheSubtitle(*SubtitleEdit, [&] {
            return cuemender::ConvertDocumentContent(SubtitleDoc, W1, W2, S1, S2, 0, points);
        }));
        return;
    }
    // The video's rate is asked for only where a frame-rate line takes it.
    const double videoRate = cuemender::IsFrameRateLine(0, lines.front()) ? VideoPlayer->FrameRate() : 0;
    SubtitleDoc.ApplyConversion(QuotingTheSubtitle(
        *SubtitleEdit, [&] { return cuemender::ConvertMicroDvdLines(lines, map, videoRate); }));
}
