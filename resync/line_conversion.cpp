// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/line_conversion.h"

#include "common/error.h"
#include "resync/conversion_check.h"
#include "resync/subrip_retiming.h"
#include "resync/time_map.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

namespace cuemender {

std::vector<std::string> ConvertMicroDvdLines(std::span<const std::string> lines, const FrameMap& map,
                                              double videoRate)
{
    std::vector<std::string> converted;
    converted.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            converted.emplace_back();
            continue;
        }
        // The frame-rate line keeps its frames; its rate becomes the video's, whose frames the
        // re-timed lines now count.
        if (IsFrameRateLine(static_cast<int32_t>(i), line)) {
            converted.push_back(ConvertedFrameRateLine(line, videoRate));
            continue;
        }
        const SubtitleLineParts parts = SplitSubtitleLine(line);
        const int32_t start = ParseFrameNumber(parts.start);
        const int32_t end = ParseFrameNumber(parts.end);
        // A frame past the range of frame numbers would wrap round into a wrong one: refused.
        const int64_t s = MapFrameUnwrapped(map, start);
        const int64_t e = MapFrameUnwrapped(map, end);
        if (map.DifferenceWrapped || s != MapFrame(map, start) || e != MapFrame(map, end))
            throw Error(DescribeBrokenLine({BrokenLine::Kind::OutOfRange, static_cast<int32_t>(i), s, e}));
        converted.push_back(JoinSubtitleLine(static_cast<int32_t>(s), static_cast<int32_t>(e), parts.rest));
    }
    return converted;
}

std::vector<std::string> ConvertDocumentContent(const SubtitleDocument& document, int32_t W1, int32_t W2,
                                                int32_t S1, int32_t S2, double videoRate)
{
    if (document.Format() == SubtitleFormat::SubRip)
        return RetimeSubRipLines(document.Content(), MakeRealFrameMap(W1, W2, S1, S2), document.Timing());
    return ConvertMicroDvdLines(document.Content(), MakeFrameMap(W1, W2, S1, S2), videoRate);
}

}  // namespace cuemender
