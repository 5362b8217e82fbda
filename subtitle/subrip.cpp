// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subrip.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/blanks.h"

#include <algorithm>

namespace cuemender {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNumberLine(std::string_view s)
{
    s = Trimmed(s);
    return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// Reads between `min` and `max` digits at `pos`; false when there are fewer than `min`.
bool Digits(std::string_view s, size_t& pos, size_t min, size_t max, int64_t& value, size_t* count = nullptr)
{
    size_t n = 0;
    value = 0;
    while (pos < s.size() && n < max && IsDigit(s[pos])) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (count != nullptr)
        *count = n;
    return n >= min;
}

// A time at `pos`: on success `pos` is just after it.
bool TimeAt(std::string_view s, size_t& pos, int64_t& milliseconds, char& separator)
{
    int64_t h = 0, m = 0, sec = 0, fraction = 0;
    size_t fractionDigits = 0;
    if (!Digits(s, pos, 1, 6, h) || pos >= s.size() || s[pos++] != ':')
        return false;
    if (!Digits(s, pos, 1, 2, m) || pos >= s.size() || s[pos++] != ':')
        return false;
    if (!Digits(s, pos, 1, 2, sec) || pos >= s.size() || (s[pos] != ',' && s[pos] != '.'))
        return false;
    separator = s[pos++];
    if (!Digits(s, pos, 1, 3, fraction, &fractionDigits))
        return false;
    if (pos < s.size() && IsDigit(s[pos]))
        return false;
    for (size_t i = fractionDigits; i < 3; ++i)
        fraction *= 10;
    milliseconds = ((h * 60 + m) * 60 + sec) * 1000 + fraction;
    return true;
}

std::string Quoted(std::string_view text)
{
    std::string quoted;
    for (char c : text.substr(0, 80))
        quoted += c == '\0' ? std::string("\\0") : std::string(1, c);
    return quoted;
}

[[noreturn]] void BadTimeLine(std::string_view number, size_t place, std::string_view line)
{
    const std::string name = number.empty() ? CueAtPlace(place) : std::string(number);
    throw Error(Filled(translate("TimedFormat", "Cue %1: '%2' is not a valid SubRip time line"), {name, Quoted(line)}));
}

bool Contains(std::string_view s, std::string_view part)
{
    return s.find(part) != std::string_view::npos;
}

// A line written as a time line, whether or not it reads as one: it begins with a whole time, or
// begins as a time does ("12:") and has the arrow.
bool LooksLikeTimeLine(std::string_view s)
{
    s = Trimmed(s);
    size_t pos = 0;
    int64_t value = 0;
    char separator = ',';
    if (TimeAt(s, pos, value, separator))
        return true;
    pos = 0;
    return Digits(s, pos, 1, 6, value) && pos < s.size() && s[pos] == ':' && Contains(s, "-->");
}

// What the reader looks at: a line without its line end, or the part of it before or after a
// byte-order mark. Files joined with `cat` keep the second file's mark, at the start of a line or,
// when the first file had no final line end, in the middle of its last line; a mark is no text,
// and what follows it starts anew.
struct Piece {
    std::string_view text;
    size_t line = 0;       // the file's line it is part of
    size_t offset = 0;     // where it starts in that line
    bool newFile = false;  // it follows a byte-order mark
};

// The pieces of the lines, one after the other, without keeping them.
class PieceReader {
public:
    explicit PieceReader(std::span<const std::string> lines) : lines_(lines) {}

    // The next piece; false after the last.
    bool Next(Piece& piece)
    {
        while (line_ < lines_.size()) {
            const std::string_view line = WithoutLineEnd(lines_[line_]);
            const size_t mark = line.find(kUtf8Bom, from_);
            const size_t to = mark == std::string_view::npos ? line.size() : mark;
            // A line of marks only is a blank line; otherwise the empty parts around marks are nothing.
            const bool give = to > from_ || (mark == std::string_view::npos && !any_);
            if (give)
                piece = {line.substr(from_, to - from_), line_, from_, afterMark_};
            if (mark == std::string_view::npos) {
                ++line_;
                from_ = 0;
                afterMark_ = any_ = false;
            } else {
                from_ = mark + kUtf8Bom.size();
                afterMark_ = true;
                any_ = any_ || give;
            }
            if (give)
                return true;
        }
        return false;
    }

private:
    std::span<const std::string> lines_;
    size_t line_ = 0;
    size_t from_ = 0;
    bool afterMark_ = false;
    bool any_ = false;  // a piece of this line was given
};

}  // namespace

std::vector<std::string> SplitKeepingLineEnds(std::string_view bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.emplace_back(bytes.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string JoinLines(std::span<const std::string> lines)
{
    size_t size = 0;
    for (const std::string& line : lines)
        size += line.size();
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines)
        bytes += line;
    return bytes;
}

std::string_view WithoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

bool ParseSubRipTime(std::string_view text, int64_t& milliseconds)
{
    size_t pos = SkipBlanks(text, 0);
    char separator = ',';
    int64_t value = 0;
    if (!TimeAt(text, pos, value, separator) || SkipBlanks(text, pos) != text.size())
        return false;
    milliseconds = value;
    return true;
}

std::string FormatSubRipTime(int64_t milliseconds, char separator)
{
    const auto two = [](int64_t v) {
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    const int64_t ms = milliseconds % 1000;
    const int64_t s = milliseconds / 1000;
    std::string text = two(s / 3600 % 100) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
    text += separator;
    text += static_cast<char>('0' + ms / 100);
    text += two(ms % 100);
    return text;
}

bool ParseSubRipTimeLine(std::string_view line, SubRipTimeFields& fields)
{
    SubRipTimeFields f;
    size_t pos = SkipBlanks(line, 0);
    f.startPos = pos;
    if (!TimeAt(line, pos, f.start, f.startSeparator))
        return false;
    f.startLength = pos - f.startPos;
    pos = SkipBlanks(line, pos);
    if (line.substr(pos, 3) != "-->")
        return false;
    pos = SkipBlanks(line, pos + 3);
    f.endPos = pos;
    if (!TimeAt(line, pos, f.end, f.endSeparator))
        return false;
    f.endLength = pos - f.endPos;
    if (pos < line.size() && !IsBlank(line[pos]))
        return false;
    fields = f;
    return true;
}

std::vector<SubRipCue> ReadSubRipCues(std::span<const std::string> lines, bool lenient)
{
    PieceReader reader(lines);
    Piece piece, next;
    bool hasNext = reader.Next(next);
    std::vector<SubRipCue> cues;
    const auto startCue = [&](std::string number, const Piece& timeLine, SubRipTimeFields times) {
        // The fields' places from the start of the line as it is in the file.
        times.startPos += timeLine.offset;
        times.endPos += timeLine.offset;
        cues.push_back({std::move(number), timeLine.line, times, {}});
    };
    const auto advance = [&] {
        piece = next;
        const bool more = hasNext;
        hasNext = more && reader.Next(next);
        return more;
    };
    bool blockStart = true;  // at the file's start, after a blank line or a byte-order mark
    size_t blankRows = 0;    // blank lines inside the current cue's text, not yet known to be inside
    while (advance()) {
        const std::string_view s = piece.text;
        if (piece.newFile)
            blockStart = true;
        if (IsBlankLine(s)) {
            blockStart = true;
            ++blankRows;
            continue;
        }
        SubRipTimeFields times;
        // A cue starts at a time line wherever it stands, with the number line before it if any.
        if (IsNumberLine(s) && hasNext && ParseSubRipTimeLine(next.text, times)) {
            startCue(std::string(Trimmed(s)), next, times);
            advance();
            blockStart = false;
            blankRows = 0;
            continue;
        }
        if (ParseSubRipTimeLine(s, times)) {
            startCue(std::string(), piece, times);
            blockStart = false;
            blankRows = 0;
            continue;
        }
        if (!lenient) {
            // A line meant as a time line that is none: after a number line that begins a cue,
            // at a cue's start, or anywhere when it is written as one.
            if (IsNumberLine(s) && hasNext &&
                ((blockStart && Contains(next.text, "-->")) || LooksLikeTimeLine(next.text)))
                BadTimeLine(Trimmed(s), cues.size() + 1, next.text);
            if ((blockStart && Contains(s, "-->")) || LooksLikeTimeLine(s))
                BadTimeLine({}, cues.size() + 1, s);
        }
        blockStart = false;
        if (cues.empty())
            continue;
        std::vector<std::string>& rows = cues.back().rows;
        rows.insert(rows.end(), blankRows, std::string());
        blankRows = 0;
        rows.emplace_back(s);
    }
    return cues;
}

bool LooksLikeSubRip(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    // Only the first lines are looked at: a file's beginning decides.
    const std::vector<std::string> lines = SplitKeepingLineEnds(bytes.substr(0, 4096));
    SubRipTimeFields times;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view s = WithoutLineEnd(lines[i]);
        if (IsBlankLine(s))
            continue;
        if (ParseSubRipTimeLine(s, times))
            return true;
        return IsNumberLine(s) && i + 1 < lines.size() && ParseSubRipTimeLine(WithoutLineEnd(lines[i + 1]), times);
    }
    return false;
}

std::string CueAtPlace(size_t place)
{
    return Filled(translate("TimedFormat", "at place %1"), {std::to_string(place)});
}

}  // namespace cuemender
