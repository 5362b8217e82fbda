// Re-timing the whole subtitle through the frame map of the two points.
#include "app/main.h"

#include "common/error.h"
#include "media/media_player.h"
#include "resync/frame_map.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <vector>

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

void TForm1::ConvertSubtitle()
{
    const auto field = [this](toolkit::Edit* edit) {
        const std::string bytes = SubtitleEdit->Encode(edit->Text());
        return QuotingTheSubtitle(*SubtitleEdit, [&] { return ParseFrameNumber(bytes); });
    };
    const int32_t W1 = field(FirstWantFrame);
    const int32_t W2 = field(LastWantFrame);
    const int32_t S1 = field(FirstSubFrame);
    const int32_t S2 = field(LastSubFrame);
    const cuemender::FrameMap map = cuemender::MakeFrameMap(W1, W2, S1, S2);

    const int32_t count = SubtitleEdit->LineCount();
    if (count == 0)
        return;

    // All or nothing: every new line is computed first, so a line that fails leaves the whole
    // subtitle as it was. An empty line carries no frames and stays as it is.
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const std::string& line = SubtitleEdit->LineText(i);
        if (line.empty()) {
            lines.emplace_back();
            continue;
        }
        // The frame-rate line keeps its frames; its rate becomes the video's, whose frames the
        // re-timed lines now count.
        if (cuemender::IsFrameRateLine(i, line)) {
            lines.push_back(cuemender::ConvertedFrameRateLine(line, VideoPlayer->FrameRate()));
            continue;
        }
        lines.push_back(QuotingTheSubtitle(*SubtitleEdit, [&] {
            cuemender::SubtitleLineParts parts = cuemender::SplitSubtitleLine(line);
            const int32_t s = cuemender::MapFrame(map, ParseFrameNumber(parts.start));
            const int32_t e = cuemender::MapFrame(map, ParseFrameNumber(parts.end));
            return cuemender::JoinSubtitleLine(s, e, parts.rest);
        }));
    }
    SubtitleDoc.History().Converted(SubtitleEdit->ReplaceAllLines(std::move(lines)));
    ConversionStepsChanged();
    SubtitleLinesChanged();
}
