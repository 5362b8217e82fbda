// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/timed_lines.h"

#include "common/error.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

namespace cuemender {

// Reads document lines into start and end frames, storing each line's document index because
// skipped lines shift positions in the result.
std::vector<TimedLine> TimedLines(std::span<const std::string> lines)
{
    std::vector<TimedLine> timed;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (IsFrameRateLine(index, lines[i]))
            continue;
        // An Error from splitting or parsing drops just this line, so one malformed line does not
        // end the scan.
        try {
            const SubtitleLineParts parts = SplitSubtitleLine(lines[i]);
            const int32_t start = ParseFrameNumber(parts.start);
            const int32_t end = ParseFrameNumber(parts.end);
            if (end >= start)
                timed.push_back({index, start, end});
        } catch (const Error&) {
            // Not a subtitle line: nothing to fit.
        }
    }
    return timed;
}

}  // namespace cuemender
