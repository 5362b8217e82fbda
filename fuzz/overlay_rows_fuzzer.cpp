// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture shows of any bytes: the rows of a line never carry a "|" or a whole code, there
// is one row per "|" and one more, and the index of lines by frame finds exactly what a scan of
// every line finds.
#include "common/error.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"
#include "video/microdvd_codes.h"
#include "video/subtitle_index.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace cuemender;

namespace {

// Aborting, unlike assert, also works in a build with NDEBUG, and libFuzzer reports it as a crash
// with the input that caused it.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// "{", a letter, ":", no braces, "}".
bool HoldsCode(std::string_view text)
{
    // The shortest match takes four bytes, as in "{y:}", hence the i + 3 bound.
    for (size_t i = 0; i + 3 < text.size(); ++i) {
        const char c = text[i + 1];
        if (text[i] != '{' || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) || text[i + 2] != ':')
            continue;
        // A "{" met before any "}" rules out only this start: in "{y:{b:}" the try at 0 fails and
        // the one at 3 succeeds.
        const size_t close = text.find_first_of("{}", i + 3);
        if (close != std::string_view::npos && text[close] == '}')
            return true;
    }
    return false;
}

// The start and end frames as written, not put in order, or nothing for a line that shows at no
// frame: empty, a frame rate line, or one that fails to parse.
std::optional<std::pair<int32_t, int32_t>> FramesOf(int32_t index, std::string_view line)
{
    if (line.empty() || IsFrameRateLine(index, line))
        return std::nullopt;
    try {
        const SubtitleLineParts parts = SplitSubtitleLine(line);
        return std::make_pair(ParseFrameNumber(parts.start), ParseFrameNumber(parts.end));
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::vector<StyledRow> rows = ParseStyledRows(bytes);
    Check(rows.size() == static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '|')) + 1);
    for (const StyledRow& row : rows)
        Check(row.text.find('|') == std::string::npos && !HoldsCode(row.text));

    std::vector<std::string_view> lines;
    // With <=, empty input still gives one empty line, and "a\n" gives "a" and "". After the last
    // line, from is size + 1, which ends the loop.
    for (size_t from = 0; from <= bytes.size();) {
        const size_t end = std::min(bytes.find('\n', from), bytes.size());
        lines.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    const auto count = static_cast<int32_t>(lines.size());
    const SubtitleIndex index = SubtitleIndex::Build(count, [&](int32_t i) { return lines[i]; });
    std::vector<int32_t> probes = {INT32_MIN, -1, 0, 1, INT32_MAX};
    for (int32_t i = 0; i < count; ++i) {
        if (const auto frames = FramesOf(i, lines[i])) {
            // Both ends and their outer neighbours: 10 to 20 probes 9, 10, 20 and 21. The sums are
            // 64-bit because INT32_MIN - 1 would overflow int32_t; results out of range are
            // dropped.
            for (int64_t f : {int64_t{frames->first} - 1, int64_t{frames->first}, int64_t{frames->second},
                              int64_t{frames->second} + 1})
                if (f >= INT32_MIN && f <= INT32_MAX)
                    probes.push_back(static_cast<int32_t>(f));
        }
    }
    for (int32_t frame : probes) {
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < count; ++i) {
            const auto frames = FramesOf(i, lines[i]);
            // Both ends count as shown, and a line whose end is before its start matches no frame.
            if (frames && frames->first <= frame && frame <= frames->second)
                expected.push_back(i);
        }
        // The vectors compare in order, so LinesAt must give line numbers ascending and without
        // repeats.
        Check(index.LinesAt(frame) == expected);
    }
    return 0;
}
