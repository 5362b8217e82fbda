// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/webvtt.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/blanks.h"
#include "subtitle/subrip.h"
#include "subtitle/timed_format.h"

#include <algorithm>

namespace cuemender {

namespace {

// Reads WebVTT text block by block and writes times back in the form they had. Read skips the
// header, cuts the remaining lines at blank ones and hands each block to ReadBlock, which passes
// over comments, styles and regions and finds the time line. TimeLine and TimeAt then parse it
// into fields whose style records the number of hour digits, and FormatTime uses that style to
// write a changed time with the same width. Field places are first counted within the text and
// then shifted to the stored line. The format object itself holds no state.
constexpr int64_t kHour = 3600 * 1000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Digits at `pos`: how many, and their value (at most 9 counted).
size_t Digits(std::string_view s, size_t& pos, int64_t& value)
{
    // Digits past the ninth are passed over but not added, so `value` stays below 1000000000 and
    // cannot overflow. The returned count includes them, which lets TimeAt refuse such a number.
    const size_t from = pos;
    value = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        if (pos - from < 9)
            value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    return pos - from;
}

// "mm:ss.ttt" or "hh:mm:ss.ttt" (hours of two or more digits) at `pos`; the field's style is its
// hours' digits, 0 without hours.
bool TimeAt(std::string_view s, size_t& pos, TimeField& field)
{
    const size_t from = pos;
    int64_t a = 0, b = 0, c = 0, ms = 0;
    const size_t first = Digits(s, pos, a);
    // The meaning of the first two numbers is still open: they are minutes and seconds unless
    // another colon follows. `pos` may have moved when false is returned, so it is of use only
    // after success.
    if (first < 2 || first > 9 || pos >= s.size() || s[pos++] != ':' || Digits(s, pos, b) != 2)
        return false;
    int64_t hours = 0, minutes = a, seconds = b;
    int style = 0;
    // With a third number the first becomes the hours: "100:00:01.000" has 100 hours and style 3.
    // Without one, "01:02.500" is 62500 ms with style 0.
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (Digits(s, pos, c) != 2)
            return false;
        hours = a;
        minutes = b;
        seconds = c;
        // Without hours the minutes need exactly two digits, so "100:02.500" is refused.
        style = static_cast<int>(first);
    } else if (first != 2) {
        return false;
    }
    if (pos >= s.size() || s[pos++] != '.' || Digits(s, pos, ms) != 3 || minutes > 59 || seconds > 59)
        return false;
    field = {from, pos - from, ((hours * 60 + minutes) * 60 + seconds) * 1000 + ms, true, style};
    return true;
}

// "start --> end" and perhaps settings after a blank.
bool TimeLine(std::string_view s, TimeField& start, TimeField& end)
{
    // Blanks beside the arrow are optional. `start` may already be filled when the line fails
    // later, so callers use both fields only on true.
    size_t pos = SkipBlanks(s, 0);
    if (!TimeAt(s, pos, start))
        return false;
    pos = SkipBlanks(s, pos);
    if (s.substr(pos, 3) != "-->")
        return false;
    pos = SkipBlanks(s, pos + 3);
    if (!TimeAt(s, pos, end))
        return false;
    // Settings must be parted from the end time by a blank; "00:02.000x" is no time line.
    return pos == s.size() || IsBlank(s[pos]);
}

// A block that is no cue: a comment, a style sheet, a region.
bool IsOtherBlock(std::string_view first)
{
    // The word must stand alone or be followed by a blank, so a cue whose id is "NOTES" is not
    // taken for a comment.
    for (std::string_view word : {"NOTE", "STYLE", "REGION"})
        if (first.starts_with(word) && (first.size() == word.size() || IsBlank(first[word.size()])))
            return true;
    return false;
}

bool HasArrow(std::string_view s)
{
    return s.find("-->") != std::string_view::npos;
}

class WebVtt final : public TimedFormat {
public:
    SubtitleFormat Id() const override { return SubtitleFormat::WebVtt; }
    const char* Name() const override { return "WebVTT"; }
    const char* OptionName() const override { return "webvtt"; }
    const char* Extension() const override { return "vtt"; }
    const char* Patterns() const override { return "*.vtt"; }

    bool Looks(std::string_view bytes) const override
    {
        // The mark is removed first so that the signature is compared at the start of the text.
        // The byte after it must end the word: "WEBVTTX" is refused.
        if (bytes.starts_with(kUtf8Bom))
            bytes.remove_prefix(kUtf8Bom.size());
        return bytes.starts_with("WEBVTT") &&
               (bytes.size() == 6 || IsBlank(bytes[6]) || bytes[6] == '\r' || bytes[6] == '\n');
    }

    std::vector<TimedCue> Read(std::span<const std::string> lines, bool lenient) const override
    {
        std::vector<TimedCue> cues;
        size_t i = 0;
        // The header: everything up to the first blank line.
        while (i < lines.size() && !IsBlankLine(WithoutLineEnd(lines[i])))
            ++i;
        // Here `i` is on a blank line or at the start of a block. A block holds at least the line
        // it starts with, so `end` is beyond `i` and the loop moves on.
        while (i < lines.size()) {
            if (IsBlankLine(WithoutLineEnd(lines[i]))) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < lines.size() && !IsBlankLine(WithoutLineEnd(lines[end])))
                ++end;
            ReadBlock(lines, i, end, lenient, cues);
            i = end;
        }
        return cues;
    }

    int64_t Unit(const TimeField&) const override { return 1; }
    // 359999999 ms, which is 99:59:59.999.
    int64_t MaxMilliseconds(const TimeField&) const override { return 100 * kHour - 1; }
    std::string FormatTime(int64_t milliseconds, const TimeField& like) const override
    {
        const auto two = [](int64_t v) { return std::string{char('0' + v / 10 % 10), char('0' + v % 10)}; };
        const int64_t s = milliseconds / 1000;
        std::string text;
        // A field without hours gains them at one hour: 3599999 gives "59:59.999" and 3600000
        // gives "01:00:00.000". Hours are filled with zeros to the width the field had, at least
        // two digits.
        if (like.style != 0 || milliseconds >= kHour) {
            text = std::to_string(s / 3600);
            if (text.size() < static_cast<size_t>(std::max(2, like.style)))
                text.insert(0, static_cast<size_t>(std::max(2, like.style)) - text.size(), '0');
            text += ":";
        }
        text += two(s / 60 % 60) + ":" + two(s % 60) + ".";
        // Written as one digit and then two so that zeros are kept: 62005 ms ends in ".005".
        const int64_t ms = milliseconds % 1000;
        text += char('0' + ms / 100);
        text += two(ms % 100);
        return text;
    }

    // A "WEBVTT" line, then the cues, each followed by a blank line; lines end in LF.
    std::string Write(std::span<const PlainCue> cues) const override
    {
        // Style 2 makes FormatTime write hours for early cues too, as in "00:00:01.000".
        const TimeField hours{0, 0, 0, true, 2};
        std::string bytes = "WEBVTT\n\n";
        for (const PlainCue& cue : cues) {
            bytes += FormatTime(cue.start, hours) + " --> " + FormatTime(cue.end, hours) + "\n";
            for (const std::string& row : cue.rows)
                bytes += row + "\n";
            bytes += "\n";
        }
        return bytes;
    }

private:
    static void ReadBlock(std::span<const std::string> lines, size_t from, size_t to, bool lenient,
                          std::vector<TimedCue>& cues)
    {
        size_t offset = 0;
        const std::string_view first = LineText(lines[from], offset);
        if (IsOtherBlock(first))
            return;
        // The time line is the block's first, or its second after an id.
        size_t timeLine = from;
        // The second line is tried only when the first has no arrow, and it must lie within this
        // block. Thus a first line with an arrow is judged as a time line even if it is damaged.
        if (!HasArrow(first) && from + 1 < to && HasArrow(WithoutLineEnd(lines[from + 1])))
            timeLine = from + 1;
        // Sets `offset` anew for the time line, replacing the value from the block's first line,
        // which may be an id.
        const std::string_view text = LineText(lines[timeLine], offset);
        if (!HasArrow(text))
            return;  // a block of no kind WebVTT has: left as it is
        TimedCue cue;
        // A damaged time line drops the entire block in lenient reading; its text rows are not
        // attached to another cue.
        if (!TimeLine(text, cue.start, cue.end)) {
            if (lenient)
                return;
            throw Error(Filled(translate("TimedFormat", "Cue %1: '%2' is not a valid WebVTT time line"),
                               {std::to_string(cues.size() + 1), std::string(text.substr(0, 80))}));
        }
        // A separate offset, because the one of the time line is still needed below to shift the
        // two fields.
        size_t idOffset = 0;
        cue.name = timeLine > from ? std::string(LineText(lines[from], idOffset)) : std::to_string(cues.size() + 1);
        cue.line = timeLine;
        cue.start.pos += offset;
        cue.end.pos += offset;
        for (size_t row = timeLine + 1; row < to; ++row)
            cue.rows.emplace_back(WithoutLineEnd(lines[row]));
        cues.push_back(std::move(cue));
    }
};

}  // namespace

const TimedFormat& WebVttFormat()
{
    static const WebVtt format;
    return format;
}

}  // namespace cuemender
