// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A timed format's reader, re-timing and conversions on any bytes; each format's fuzz target is
// this with its format.
//
// What must hold: the lines with their ends give back the bytes; the lenient reader never fails;
// the strict one fails with an Error or finds the lenient one's cues, whose time fields lie inside
// their lines; re-timing through a map that changes nothing, and through one a second later,
// rewrites only those fields (each read back as the mapped time) or fails with an Error and no
// result; converting to MicroDVD and to every other format fails only with an Error.
#include "common/error.h"
#include "resync/time_map.h"
#include "resync/timed_retiming.h"
#include "subtitle/format_conversion.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_format.h"
#include "subtitle/timed_format.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace cuemender::fuzz {

inline void Check(bool ok, const TimedFormat& format, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s fuzzer: %s\n", format.Name(), what);
        std::abort();
    }
}

// The line with the cue's time fields cut out.
inline std::string Around(std::string_view line, const TimedCue& cue)
{
    std::string rest(line.substr(0, cue.start.pos));
    if (cue.end.present) {
        rest += line.substr(cue.start.pos + cue.start.length, cue.end.pos - cue.start.pos - cue.start.length);
        rest += line.substr(cue.end.pos + cue.end.length);
    } else {
        rest += line.substr(cue.start.pos + cue.start.length);
    }
    return rest;
}

inline void CheckRetiming(const TimedFormat& format, const std::vector<std::string>& lines,
                          const std::vector<TimedCue>& cues, int32_t shift, int64_t shiftMs)
{
    std::vector<std::string> out;
    try {
        out = RetimeTimedLines(format, lines, MakeRealFrameMap(shift, 100 + shift, 0, 100), FrameTiming());
    } catch (const Error&) {
        return;
    }
    Check(out.size() == lines.size(), format, "re-timing changed the line count");
    std::vector<bool> timeLine(lines.size());
    for (const TimedCue& cue : cues)
        timeLine[cue.line] = true;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!timeLine[i])
            Check(out[i] == lines[i], format, "re-timing changed a line that holds no time");
    const std::vector<TimedCue> again = format.Read(out, false);
    Check(again.size() == cues.size(), format, "the re-timed file has other cues");
    for (size_t c = 0; c < cues.size(); ++c) {
        const TimedCue& a = cues[c];
        const TimedCue& b = again[c];
        Check(a.line == b.line && a.rows == b.rows && a.end.present == b.end.present, format, "a re-timed cue changed");
        Check(b.start.ms == a.start.ms + shiftMs && (!a.end.present || b.end.ms == a.end.ms + shiftMs), format,
              "a re-timed time is not the mapped one");
        Check(Around(out[b.line], b) == Around(lines[a.line], a), format, "re-timing changed bytes around the fields");
    }
}

inline int FuzzTimedFormat(const TimedFormat& format, const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)DetectSubtitleFormat(bytes);
    (void)format.Looks(bytes);
    const std::vector<std::string> lines = SplitKeepingLineEnds(bytes);
    Check(JoinLines(lines) == bytes, format, "the lines do not give back the bytes");

    std::vector<TimedCue> lenient;
    try {
        lenient = format.Read(lines, true);
    } catch (const Error&) {
        Check(false, format, "the lenient reader failed");
    }
    std::vector<TimedCue> cues;
    try {
        cues = format.Read(lines, false);
    } catch (const Error&) {
        return 0;
    }
    Check(cues.size() == lenient.size(), format, "the lenient reader found other cues in a readable file");
    for (const TimedCue& cue : cues) {
        Check(cue.line < lines.size(), format, "a cue's line is outside the file");
        const std::string_view line = WithoutLineEnd(lines[cue.line]);
        const TimeField& s = cue.start;
        const TimeField& e = cue.end;
        Check(s.present && s.pos + s.length <= line.size(), format, "the start field lies outside its line");
        Check(s.pos + s.length <= e.pos && e.pos + e.length <= line.size(), format,
              "the end field lies outside its line");
        Check(format.FormatTime(s.ms, s).size() <= 64, format, "a time is written at an odd length");
    }
    CheckRetiming(format, lines, cues, 0, 0);
    CheckRetiming(format, lines, cues, 25, 1000);

    try {
        (void)MicroDvdToTimed(format, TimedToMicroDvd(format, lines, FrameTiming()), FrameTiming());
    } catch (const Error&) {
    }
    for (const TimedFormat* to : TimedFormats()) {
        try {
            (void)TimedToTimed(format, *to, lines);
        } catch (const Error&) {
        }
    }
    return 0;
}

}  // namespace cuemender::fuzz
