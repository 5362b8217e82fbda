// SPDX-License-Identifier: GPL-3.0-or-later
// The SubRip reader and re-timing on any bytes.
//
// What must hold: the lines with their ends give back the bytes; the lenient reader never fails;
// reading either fails with an Error or gives the lenient reader's cues, whose time fields lie
// inside their lines; re-timing through a map that
// changes nothing, and through one a second later, rewrites only those fields (each time read
// back as the mapped one) or fails with an Error and no result; converting to MicroDVD and back
// fails only with an Error.
#include "common/error.h"
#include "resync/subrip_retiming.h"
#include "resync/time_map.h"
#include "subtitle/format_conversion.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace cuemender;

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "subrip_fuzzer: %s\n", what);
        std::abort();
    }
}

// The line with its two time fields cut out.
std::string Around(const std::string& line, const SubRipTimeFields& f)
{
    return line.substr(0, f.startPos) + line.substr(f.startPos + f.startLength, f.endPos - f.startPos - f.startLength) +
           line.substr(f.endPos + f.endLength);
}

void CheckRetiming(const std::vector<std::string>& lines, const std::vector<SubRipCue>& cues, int32_t shift,
                   int64_t shiftMs)
{
    std::vector<std::string> out;
    try {
        out = RetimeSubRipLines(lines, MakeRealFrameMap(shift, 100 + shift, 0, 100), FrameTiming());
    } catch (const Error&) {
        return;
    }
    Check(out.size() == lines.size(), "re-timing changed the line count");
    std::vector<bool> timeLine(lines.size());
    for (const SubRipCue& cue : cues)
        timeLine[cue.timeLine] = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!timeLine[i])
            Check(out[i] == lines[i], "re-timing changed a line that is no time line");
    }
    const std::vector<SubRipCue> again = ReadSubRipCues(out);
    Check(again.size() == cues.size(), "the re-timed file has other cues");
    for (size_t c = 0; c < cues.size(); ++c) {
        const SubRipCue& a = cues[c];
        const SubRipCue& b = again[c];
        Check(a.timeLine == b.timeLine && a.rows == b.rows && a.number == b.number, "a re-timed cue changed");
        Check(b.times.start == a.times.start + shiftMs && b.times.end == a.times.end + shiftMs,
              "a re-timed time is not the mapped one");
        Check(Around(out[b.timeLine], b.times) == Around(lines[a.timeLine], a.times),
              "re-timing changed bytes around the time fields");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)DetectSubtitleFormat(bytes);
    const std::vector<std::string> lines = SplitKeepingLineEnds(bytes);
    Check(JoinLines(lines) == bytes, "the lines do not give back the bytes");

    std::vector<SubRipCue> lenient;
    try {
        lenient = ReadSubRipCues(lines, true);
    } catch (const Error&) {
        Check(false, "the lenient reader failed");
    }
    std::vector<SubRipCue> cues;
    try {
        cues = ReadSubRipCues(lines);
    } catch (const Error&) {
        return 0;
    }
    Check(cues.size() == lenient.size(), "the lenient reader found other cues in a readable file");
    for (const SubRipCue& cue : cues) {
        Check(cue.timeLine < lines.size(), "a cue's time line is outside the file");
        const std::string_view line = WithoutLineEnd(lines[cue.timeLine]);
        const SubRipTimeFields& f = cue.times;
        Check(f.startPos + f.startLength <= f.endPos && f.endPos + f.endLength <= line.size(),
              "a time field lies outside its line");
        int64_t ms = -1;
        Check(ParseSubRipTime(line.substr(f.startPos, f.startLength), ms) && ms == f.start,
              "the start field does not read as the start");
        Check(ParseSubRipTime(line.substr(f.endPos, f.endLength), ms) && ms == f.end,
              "the end field does not read as the end");
    }
    CheckRetiming(lines, cues, 0, 0);
    CheckRetiming(lines, cues, 25, 1000);

    try {
        const SubtitleText microDvd = SubRipToMicroDvd(lines, FrameTiming());
        Check(microDvd.lines.size() ==
                  std::max<size_t>(cues.size(), lines.empty() || !lines[0].starts_with(kUtf8Bom) ? 0 : 1),
              "not a MicroDVD line a cue");
        (void)MicroDvdToSubRip(microDvd, FrameTiming());
    } catch (const Error&) {
    }
    return 0;
}
