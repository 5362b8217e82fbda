// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SubRip subtitle files (.srt): numbered cues, each a number line, a time line
// "00:01:02,345 --> 00:01:04,000" and text rows, cues parted by blank lines. The file is kept as
// its lines with their own line ends, so that everything but the time fields is written back
// byte for byte: the numbering, the text and its tags, blank lines, line ends, a byte-order mark.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cuemender {

// The UTF-8 byte-order mark.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The latest time a SubRip time field holds: 99:59:59,999.
inline constexpr int64_t kMaxSubRipMilliseconds = 100LL * 3600 * 1000 - 1;

// The bytes cut after each line end (CR LF, a lone CR or a lone LF); every piece but perhaps the
// last ends with its line end, and the pieces joined are the bytes.
std::vector<std::string> SplitKeepingLineEnds(std::string_view bytes);

// How a message names a cue that has no number: "at place 3" (counted from 1).
std::string CueAtPlace(size_t place);
std::string JoinLines(std::span<const std::string> lines);

// A line without its line end.
std::string_view WithoutLineEnd(std::string_view line);

// Reads "H:MM:SS,mmm": hours of one or more digits, minutes and seconds of one or two, and after
// "," or "." one to three digits of a fraction of a second ("5" is 500 ms). Blanks around it are
// allowed. Returns false when the text is no time.
bool ParseSubRipTime(std::string_view text, int64_t& milliseconds);
// "HH:MM:SS,mmm" with the given separator ("," or "."). The time must lie in
// 0..kMaxSubRipMilliseconds.
std::string FormatSubRipTime(int64_t milliseconds, char separator = ',');

// Where the two time fields of a time line are, in bytes from the line's start (from the start of
// the file's line once ReadSubRipCues has placed them, a byte-order mark before them counted).
struct SubRipTimeFields {
    size_t startPos = 0, startLength = 0;
    size_t endPos = 0, endLength = 0;
    int64_t start = 0, end = 0;                     // milliseconds
    char startSeparator = ',', endSeparator = ',';  // what each had before its milliseconds
};

// Reads a time line: a time, "-->", a time, and after it anything (some writers put the
// position of the text there). Returns false when it is none.
bool ParseSubRipTimeLine(std::string_view line, SubRipTimeFields& fields);

struct SubRipCue {
    std::string number;   // as written, blanks removed; empty when the cue has no number line
    size_t timeLine = 0;  // index of its time line in the file's lines
    SubRipTimeFields times;
    std::vector<std::string> rows;  // its text rows without line ends; blank rows at its end dropped
};

// The cues of a file's lines (as SplitKeepingLineEnds gives them). A cue starts at each time line,
// wherever it stands (a cue without a blank line before it is still one), with the number line
// just before it if there is one; every other line after a cue's time line is its text. Lines
// before the first cue belong to no cue. A byte-order mark is no text wherever it stands (files
// joined with `cat` have one at the start of the second): what follows it is read as the start
// of a file. Throws Error naming the cue's number (its place when it has none) for a line meant as
// a time line that is none: one that begins with a time, or as a time does ("12:") with "-->",
// one with "-->" at a cue's start (after a blank line or a number line so placed); a number line
// just before it names the cue.
// With `lenient`, such a line is text of the cue before it instead (for showing a file that
// cannot be re-timed as it is).
std::vector<SubRipCue> ReadSubRipCues(std::span<const std::string> lines, bool lenient = false);

// Whether the bytes begin (after a byte-order mark and blank lines) like a SubRip file: a number
// line and a time line, or a time line.
bool LooksLikeSubRip(std::string_view bytes);

class TimedFormat;
// SubRip as a timed format: the cues of ReadSubRipCues, each field keeping its separator.
const TimedFormat& SubRipFormat();

}  // namespace cuemender
