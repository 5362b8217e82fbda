#include "resync/line_conversion.h"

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
        const int32_t s = MapFrame(map, ParseFrameNumber(parts.start));
        const int32_t e = MapFrame(map, ParseFrameNumber(parts.end));
        converted.push_back(JoinSubtitleLine(s, e, parts.rest));
    }
    return converted;
}

}  // namespace cuemender
