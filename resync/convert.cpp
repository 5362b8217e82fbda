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

void TForm1::ConvertSubtitle()
{
    const int32_t W1 = FrameField(FirstWantFrame);
    const int32_t W2 = FrameField(LastWantFrame);
    const int32_t S1 = FrameField(FirstSubFrame);
    const int32_t S2 = FrameField(LastSubFrame);
    const cuemender::FrameMap map = cuemender::MakeFrameMap(W1, W2, S1, S2);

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
