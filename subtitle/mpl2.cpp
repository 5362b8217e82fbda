// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/mpl2.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/subrip.h"
#include "subtitle/timed_format.h"

#include <array>

namespace cuemender {

namespace {

// Reads and writes subtitles of the form "[start][end]text", counting tenths of a second in the
// file and milliseconds in memory. Recognition and reading share one line parser, so a file is
// recognised by the same rule that later turns its lines into cues. Reading records where each
// time field stands and how many digits it had, and formatting a time uses that width again. The
// format object holds no state, so one instance serves all callers.
constexpr int64_t kTenth = 100;
// Ten thousand hours: far past any film, still a number every reader holds.
constexpr int64_t kMaxTenths = 10000LL * 3600 * 10 - 1;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "[digits]" at `pos`, at most nine digits, none when `mayBeEmpty`; the field is the digits.
bool Field(std::string_view s, size_t& pos, TimeField& field, bool mayBeEmpty)
{
    if (pos >= s.size() || s[pos] != '[')
        return false;
    size_t at = pos + 1;
    int64_t tenths = 0;
    // The bound lets nine digits through; a tenth stays unread, is not the "]" expected next, and
    // the field is refused. Nine digits cannot overflow the sum.
    while (at < s.size() && IsDigit(s[at]) && at - pos <= 9)
        tenths = tenths * 10 + (s[at++] - '0');
    const size_t digits = at - pos - 1;
    if (at >= s.size() || s[at] != ']' || (digits == 0 && !mayBeEmpty))
        return false;
    // "[012]" at place 0 gives place 1, three digits and 1200 ms; "[]" gives 0 ms and is marked as
    // having no time.
    field = {pos + 1, digits, tenths * kTenth, digits > 0, static_cast<int>(digits)};
    // Moved only on success, so the next field is looked for right behind this "]".
    pos = at + 1;
    return true;
}

// A cue line's two fields (places from the start of `text`) and where its text starts.
bool CueLine(std::string_view text, TimeField& start, TimeField& end, size_t& rest)
{
    size_t pos = SkipBlanks(text, 0);
    // Only the end may be empty: "[12][]text" is a cue, "[][12]text" is not.
    if (!Field(text, pos, start, false) || !Field(text, pos, end, true))
        return false;
    rest = pos;
    return true;
}

class Mpl2 final : public TimedFormat {
public:
    SubtitleFormat Id() const override { return SubtitleFormat::Mpl2; }
    const char* Name() const override { return "MPL2"; }
    const char* OptionName() const override { return "mpl2"; }
    const char* Extension() const override { return ""; }
    const char* Patterns() const override { return "*.txt;*.mpl;*.sub"; }

    bool Looks(std::string_view bytes) const override
    {
        const std::string text = FirstTextLine(bytes);
        TimeField start, end;
        size_t rest = 0;
        return !text.empty() && CueLine(text, start, end, rest);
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
            if (!CueLine(text, cue.start, cue.end, rest)) {
                // A line begun as a cue ("[12") whose fields cannot be read.
                const size_t at = SkipBlanks(text, 0);
                // Text such as "[Music]" or a line without brackets is passed over even in strict
                // reading; only "[" with a digit behind it counts as a broken cue. The length test
                // comes first so that neither index runs past the text.
                if (!lenient && at + 1 < text.size() && text[at] == '[' && IsDigit(text[at + 1]))
                    throw Error(Filled(translate("TimedFormat", "Cue %1: '%2' is not a valid %3 line"),
                                       {std::to_string(cues.size() + 1), std::string(text.substr(0, 80)), "MPL2"}));
                continue;
            }
            // Counts cues, not lines: skipped lines leave no gap in the numbers, so the line index
            // is kept separately.
            cue.name = std::to_string(cues.size() + 1);
            cue.line = i;
            // The parser counted places from the start of the stripped text; adding the offset
            // makes them places in the line as the file has it.
            cue.start.pos += offset;
            cue.end.pos += offset;
            cue.rows = SplitRows(text.substr(rest), kBreak);
            cues.push_back(std::move(cue));
        }
        return cues;
    }

    int64_t Unit(const TimeField&) const override { return kTenth; }
    // The limit is 359,999,999 tenths: nine digits, the most a field may have when read back.
    int64_t MaxMilliseconds(const TimeField&) const override { return kMaxTenths * kTenth; }
    // Zeros in front as the field had them.
    std::string FormatTime(int64_t milliseconds, const TimeField& like) const override
    {
        // The division drops what is below a tenth: 1290 ms gives "12".
        std::string text = std::to_string(milliseconds / kTenth);
        // With a width of 3, 900 ms becomes "009"; a number already that wide or wider is left
        // whole.
        if (text.size() < static_cast<size_t>(like.style))
            text.insert(0, static_cast<size_t>(like.style) - text.size(), '0');
        return text;
    }

    // A cue a line, ending in CR LF.
    std::string Write(std::span<const PlainCue> cues) const override
    {
        std::string bytes;
        for (const PlainCue& cue : cues) {
            bytes += "[" + FormatTime(cue.start, {}) + "][" + FormatTime(cue.end, {}) + "]";
            bytes += JoinRows(cue.rows, "|");
            bytes += "\r\n";
        }
        return bytes;
    }
};

}  // namespace

const TimedFormat& Mpl2Format()
{
    static const Mpl2 format;
    return format;
}

}  // namespace cuemender
