// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subtitle formats of timed cues (SubRip and the others that count times, not frames). A file in
// one is kept as its lines with their own line ends, and only the bytes of its cues' time fields
// ever change: the text, its tags, blank lines, line ends and everything else the format has
// stay as they were. Each format is one TimedFormat: it finds the cues and the places of their
// time fields in the lines, writes a time as a field of its own kind, tells a file of its kind by
// its content, and writes cues as a new file of its kind.

#include "subtitle/blanks.h"
#include "subtitle/frame_timing.h"
#include "subtitle/subtitle_format.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cuemender {

// A time field: where it is in its line (from the start of the file's line, a byte-order mark
// before it counted) and what it says.
struct TimeField {
    size_t pos = 0, length = 0;
    int64_t ms = 0;
    bool present = true;  // false: the cue gives no such time (no end field, or an empty one)
    int style = 0;        // how the format writes this field again (its separator, its hours...)
};

struct TimedCue {
    std::string name;  // how a message names it: its number, or "at place 3"
    size_t line = 0;   // the index of the line holding its time fields
    TimeField start, end;
    std::vector<std::string> rows;  // its text rows, without line ends or the format's row breaks
};

// A cue as any format can write it.
struct PlainCue {
    int64_t start = 0, end = 0;  // milliseconds
    std::vector<std::string> rows;
};

class TimedFormat {
public:
    virtual ~TimedFormat() = default;

    virtual SubtitleFormat Id() const = 0;
    virtual const char* Name() const = 0;        // "SubRip"
    virtual const char* OptionName() const = 0;  // what the command line calls it: "subrip"
    // The extension (without the dot) a name ends in that asks for this format when a copy is
    // written; "" when none does (.txt and .sub hold several formats).
    virtual const char* Extension() const = 0;
    // The file dialogs' patterns: "*.srt".
    virtual const char* Patterns() const = 0;

    // Whether the bytes begin as a file of this format does.
    virtual bool Looks(std::string_view bytes) const = 0;
    // The cues of a file's lines (as SplitKeepingLineEnds gives them), in their order. Throws
    // Error naming the cue for a line meant as one whose time fields cannot be read; with
    // `lenient` such a line is no cue (or, where the format has text rows, text) and nothing
    // throws.
    virtual std::vector<TimedCue> Read(std::span<const std::string> lines, bool lenient) const = 0;

    // The milliseconds one step of a field holds (1 for SubRip, 10 for centiseconds...).
    virtual int64_t Unit(const TimeField& like) const = 0;
    // The latest time a field holds.
    virtual int64_t MaxMilliseconds(const TimeField& like) const = 0;
    // `milliseconds` (a whole number of Unit, within 0..MaxMilliseconds) as a field written as
    // `like` was.
    virtual std::string FormatTime(int64_t milliseconds, const TimeField& like) const = 0;
    // A new file of the cues, their times whole numbers of Unit(TimeField{}).
    virtual std::string Write(std::span<const PlainCue> cues) const = 0;
};

// The format's code; nullptr for MicroDVD, which counts frames.
const TimedFormat* TimedFormatOf(SubtitleFormat format);
// Every timed format, in the order their content is looked at.
std::span<const TimedFormat* const> TimedFormats();
// Every file pattern of the formats read, MicroDVD's "*.sub" first, each once.
std::vector<std::string> SubtitlePatterns();

// Milliseconds rounded to whole units, halves away from zero (a millionth of a millisecond short
// of a half still counting as one: below what the arithmetic can tell apart).
int64_t RoundToUnit(long double milliseconds, int64_t unit);

// When a cue ends: its end field, or for a cue without one the next cue's start, but no later
// than kImpliedCueLength after its own start.
inline constexpr int64_t kImpliedCueLength = 5000;
int64_t CueEnd(std::span<const TimedCue> cues, size_t index);

// Throws Error naming the cue when `milliseconds` lies outside what `like` can hold in `format`.
void CheckCueTime(const TimedFormat& format, int64_t milliseconds, const TimeField& like, const TimedCue& cue);

// One MicroDVD line a cue: "{start}{end}" at the frames of the timing (FrameTiming::FrameAt) and
// its text rows joined with "|".
std::vector<std::string> TimedViewLines(std::span<const TimedCue> cues, const FrameTiming& timing);

// What a reader looks at of a file's line: the line without its line end and without a
// byte-order mark in front (a file's first line, or one that follows files joined with `cat`);
// `offset` is set to where that text starts in the line.
std::string_view LineText(std::string_view line, size_t& offset);

// The text (as LineText gives it) of the first line in the file's first 4 KiB that is not blank;
// empty when there is none. Formats without a header are recognised by it.
std::string FirstTextLine(std::string_view bytes);

// The text cut at each of the separators ("|", or "\\N" and "\\n"...); at least one row.
std::vector<std::string> SplitRows(std::string_view text, std::span<const std::string_view> separators);

// The rows joined with `separator` between them, as a format writes a cue's text on one line.
std::string JoinRows(std::span<const std::string> rows, std::string_view separator);

// The cues as any format writes them: their times and rows.
std::vector<PlainCue> PlainCues(std::span<const TimedCue> cues);

}  // namespace cuemender
