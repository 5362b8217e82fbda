// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/tmplayer.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/subrip.h"
#include "subtitle/timed_format.h"

#include <array>

namespace cuemender {

namespace {

// A field's style: how many digits its hours have, and whether it has tenths.
constexpr int kTenthsStyle = 16;

// The char is compared with the digit range directly, so the answer does not depend on the locale
// and is defined for bytes above 0x7f too.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads exactly two digits at `pos`, such as "07" as 7. A place too near the end of the text gives
// false, so callers may pass one past what they have checked; `value` is written on success alone.
bool Two(std::string_view s, size_t pos, int64_t& value)
{
    if (pos + 2 > s.size() || !IsDigit(s[pos]) || !IsDigit(s[pos + 1]))
        return false;
    value = (s[pos] - '0') * 10 + (s[pos + 1] - '0');
    return true;
}

// "h:mm:ss" or "hh:mm:ss", perhaps ".d", then ":" or "=": the field (without the separator after
// it) and where the text starts.
bool CueLine(std::string_view text, TimeField& field, size_t& rest)
{
    // Positions count from the start of `text`, leading blanks included, because Read later adds
    // the line's offset to them. For "1:02:03.4:Hi" the field starts at 0, is 9 long, says 3723400
    // ms, has style 17 (one hour digit plus the tenths flag), and `rest` is 10.
    const size_t from = SkipBlanks(text, 0);
    size_t pos = from;
    // At most two digits are taken as hours, so in "123:00:00:" the third digit stands where the
    // colon must be and the line is refused.
    while (pos < text.size() && IsDigit(text[pos]) && pos - from < 2)
        ++pos;
    const size_t hourDigits = pos - from;
    int64_t h = 0, m = 0, s = 0, tenths = 0;
    for (size_t i = from; i < pos; ++i)
        h = h * 10 + (text[i] - '0');
    if (hourDigits == 0 || pos >= text.size() || text[pos] != ':' || !Two(text, pos + 1, m) || pos + 3 >= text.size() ||
        text[pos + 3] != ':' || !Two(text, pos + 4, s) || m > 59 || s > 59)
        return false;
    pos += 6;
    int style = static_cast<int>(hourDigits);
    // A period without a digit after it is left unread, and the separator test below then refuses
    // the line.
    if (pos + 1 < text.size() && text[pos] == '.' && IsDigit(text[pos + 1])) {
        tenths = text[pos + 1] - '0';
        style |= kTenthsStyle;
        pos += 2;
    }
    if (pos >= text.size() || (text[pos] != ':' && text[pos] != '='))
        return false;
    // `field` and `rest` are set at this point, after the last test, so a refused line leaves the
    // caller's values alone. `rest` may equal the text's length, which gives a cue with empty
    // text.
    field = {from, pos - from, ((h * 60 + m) * 60 + s) * 1000 + tenths * 100, true, style};
    rest = pos + 1;
    return true;
}

class TmPlayer final : public TimedFormat {
public:
    SubtitleFormat Id() const override { return SubtitleFormat::TmPlayer; }
    const char* Name() const override { return "TMPlayer"; }
    const char* OptionName() const override { return "tmplayer"; }
    const char* Extension() const override { return ""; }
    const char* Patterns() const override { return "*.txt;*.sub"; }

    bool Looks(std::string_view bytes) const override
    {
        // The first non-blank line decides; the format has no header to look for.
        const std::string text = FirstTextLine(bytes);
        TimeField field;
        size_t rest = 0;
        return !text.empty() && CueLine(text, field, rest);
    }

    std::vector<TimedCue> Read(std::span<const std::string> lines, bool lenient) const override
    {
        static constexpr std::array<std::string_view, 1> kBreak{"|"};
        std::vector<TimedCue> cues;
        for (size_t i = 0; i < lines.size(); ++i) {
            size_t offset = 0;
            const std::string_view text = LineText(lines[i], offset);
            TimedCue cue;
            size_t rest = 0;
            if (!CueLine(text, cue.start, rest)) {
                // A line begun as a time ("12:") that is none.
                const size_t at = SkipBlanks(text, 0);
                size_t digits = at;
                while (digits < text.size() && IsDigit(text[digits]))
                    ++digits;
                // Digits followed by a colon show that a time was meant, so "12:5:00:Hi" throws
                // while plain text or a line starting "1999 " is passed over.
                if (!lenient && digits > at && digits < text.size() && text[digits] == ':')
                    throw Error(Filled(translate("TimedFormat", "Cue %1: '%2' is not a valid %3 line"),
                                       {std::to_string(cues.size() + 1), std::string(text.substr(0, 80)), "TMPlayer"}));
                continue;
            }
            cue.name = std::to_string(cues.size() + 1);
            cue.line = i;
            // CueLine counted from the text after any byte-order mark; the offset turns that into
            // a place in the stored line. It must be added before the end field below is derived
            // from it.
            cue.start.pos += offset;
            // An absent end: zero length, right behind the start field, with `present` false so
            // that CueEnd works out the end instead.
            cue.end = {cue.start.pos + cue.start.length, 0, 0, false, 0};
            cue.rows = SplitRows(text.substr(rest), kBreak);
            cues.push_back(std::move(cue));
        }
        return cues;
    }

    int64_t Unit(const TimeField& like) const override { return (like.style & kTenthsStyle) != 0 ? 100 : 1000; }
    int64_t MaxMilliseconds(const TimeField& like) const override
    {
        // The last time two hour digits can show: 99:59:59, or 99:59:59.9 for a field with tenths.
        return (100LL * 3600 - 1) * 1000 + ((like.style & kTenthsStyle) != 0 ? 900 : 0);
    }
    std::string FormatTime(int64_t milliseconds, const TimeField& like) const override
    {
        // Holds for values below 100, which the limit of MaxMilliseconds ensures for the hours.
        const auto two = [](int64_t v) { return std::string{char('0' + v / 10), char('0' + v % 10)}; };
        const int64_t s = milliseconds / 1000;
        const int64_t hours = s / 3600;
        // The low two bits of the style hold the count of hour digits, apart from the tenths flag.
        // A one-digit field grows when it must: "9:59:59" moved a second later becomes "10:00:00".
        std::string text = (hours < 10 && (like.style & 3) == 1) ? std::string(1, char('0' + hours)) : two(hours);
        text += ":" + two(s / 60 % 60) + ":" + two(s % 60);
        if ((like.style & kTenthsStyle) != 0)
            text += "." + std::string(1, char('0' + milliseconds % 1000 / 100));
        return text;
    }

    // "hh:mm:ss:text", a cue a line ending in CR LF; the ends are not kept, as the format has none.
    std::string Write(std::span<const PlainCue> cues) const override
    {
        std::string bytes;
        for (const PlainCue& cue : cues) {
            // The empty field has style 0, which means two hour digits and no tenths, so times
            // must already be whole seconds, as Unit gives for that style.
            bytes += FormatTime(cue.start, {}) + ":";
            bytes += JoinRows(cue.rows, "|");
            bytes += "\r\n";
        }
        return bytes;
    }
};

}  // namespace

const TimedFormat& TmPlayerFormat()
{
    static const TmPlayer format;
    return format;
}

}  // namespace cuemender
