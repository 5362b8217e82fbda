// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/ass.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/blanks.h"
#include "subtitle/subrip.h"
#include "subtitle/timed_format.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace cuemender {

namespace {

// Reads and writes SubStation scripts through one class whose flag picks the ASS or the SSA
// flavour, with one shared constant object for each. Reading cuts the script into lines and
// follows the section headings; inside the events section the latest Format line says which
// comma-separated fields hold the start and the end, so it has to come before the Dialogue lines
// it describes. A time that is read keeps its place in its line and its number of hour digits, and
// formatting a time pads the hours to that width. Writing builds a whole script from plain cues.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Lower(std::string_view s)
{
    std::string lower(s);
    // The cast to unsigned char is needed because std::tolower is undefined for a negative char,
    // which bytes above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

// "key:" at the start of the line (any case); the rest after the colon.
bool Key(std::string_view line, std::string_view key, std::string_view& rest)
{
    line = Trimmed(line);
    // The size test comes first so that line[key.size()] exists. Only the line is lowered, so
    // `key` must be given in lower case, and the colon has to follow it directly.
    if (line.size() <= key.size() || Lower(line.substr(0, key.size())) != key || line[key.size()] != ':')
        return false;
    rest = line.substr(key.size() + 1);
    return true;
}

// "[Name]": the name in lower case, or nothing.
bool Section(std::string_view line, std::string& name)
{
    line = Trimmed(line);
    // Two characters at least, or a lone "[" or "]" would reach the substr below with a length
    // that wraps around. On failure `name` is left untouched, which IsAss relies on.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return false;
    name = Lower(line.substr(1, line.size() - 2));
    return true;
}

// "h:mm:ss.cc", the hours of one or more digits (the style counts them).
bool ReadTime(std::string_view s, TimeField& field)
{
    size_t pos = 0;
    int64_t h = 0;
    // Six hour digits at most, which keeps the sums below small; a seventh digit is then met where
    // the colon should be and the time is refused.
    while (pos < s.size() && IsDigit(s[pos]) && pos < 6)
        h = h * 10 + (s[pos++] - '0');
    const size_t hourDigits = pos;
    const auto two = [&](int64_t& v) {
        if (pos + 2 > s.size() || !IsDigit(s[pos]) || !IsDigit(s[pos + 1]))
            return false;
        v = (s[pos] - '0') * 10 + (s[pos + 1] - '0');
        pos += 2;
        return true;
    };
    int64_t m = 0, sec = 0, cs = 0;
    // The order matters: each test moves `pos` on for the next one, and the bound is checked
    // before a character is read. The last place test refuses trailing characters, as in
    // "0:00:01.234".
    if (hourDigits == 0 || pos >= s.size() || s[pos++] != ':' || !two(m) || pos >= s.size() || s[pos++] != ':' ||
        !two(sec) || pos >= s.size() || s[pos++] != '.' || !two(cs) || pos != s.size() || m > 59 || sec > 59)
        return false;
    // "1:02:03.45" gives (1 * 60 + 2) * 60 + 3 = 3723 seconds, so 3723000 + 450 = 3723450 ms, with
    // a style of 1.
    field.ms = ((h * 60 + m) * 60 + sec) * 1000 + cs * 10;
    field.style = static_cast<int>(hourDigits);
    field.present = true;
    return true;
}

// The places of a Dialogue line's fields, its text last with whatever commas it has.
std::vector<std::pair<size_t, size_t>> Fields(std::string_view s, size_t from, size_t count)
{
    std::vector<std::pair<size_t, size_t>> fields;
    size_t pos = from;
    // Splits at count - 1 commas at most: with ten fields the ninth comma is the last one to
    // split, and later ones stay in the text. A line short of commas gives fewer fields, which
    // Read checks for.
    while (fields.size() + 1 < count) {
        const size_t comma = s.find(',', pos);
        if (comma == std::string_view::npos)
            break;
        fields.emplace_back(pos, comma - pos);
        pos = comma + 1;
    }
    fields.emplace_back(pos, s.size() - pos);
    return fields;
}

struct EventFormat {
    size_t start = 1, end = 2, count = 10;  // as the usual Format line has them
};

EventFormat ReadEventFormat(std::string_view names)
{
    EventFormat format;
    size_t index = 0, pos = 0;
    bool start = false, end = false;
    while (true) {
        const size_t comma = names.find(',', pos);
        const std::string name =
            Lower(Trimmed(names.substr(pos, comma == std::string_view::npos ? names.npos : comma - pos)));
        // The first "start" and the first "end" win; a repeated name still takes up a place in the
        // count.
        if (name == "start" && !start) {
            format.start = index;
            start = true;
        } else if (name == "end" && !end) {
            format.end = index;
            end = true;
        }
        ++index;
        if (comma == std::string_view::npos)
            break;
        pos = comma + 1;
    }
    format.count = index;
    // Without both names the whole line is dropped, its count included, since mixing its count
    // with the usual places could split the text wrongly.
    if (!start || !end)
        return {};
    return format;
}

// "ScriptType: v4.00+" or the styles section's name tells ASS from SSA; true for ASS.
bool IsAss(std::string_view bytes)
{
    for (const std::string& line : SplitKeepingLineEnds(bytes)) {
        size_t offset = 0;
        const std::string_view text = LineText(line, offset);
        std::string_view rest;
        std::string section;
        // Any value but "v4.00" counts as ASS, an empty one too.
        if (Key(text, "scripttype", rest))
            return Lower(Trimmed(rest)) != "v4.00";
        if (Section(text, section) && (section == "v4+ styles" || section == "v4 styles"))
            return section == "v4+ styles";
        // `section` is new for each line, so this is true only on the heading itself. A script
        // that reaches its events undecided is taken for ASS.
        if (section == "events")
            break;
    }
    return true;
}

// One object stands for one flavour. The flag decides the names, the header written, the first
// Dialogue field and which scripts Looks accepts; reading and formatting times work alike for
// both.
class SubStation final : public TimedFormat {
public:
    explicit SubStation(bool ass) : ass_(ass) {}

    SubtitleFormat Id() const override { return ass_ ? SubtitleFormat::Ass : SubtitleFormat::Ssa; }
    const char* Name() const override { return ass_ ? "ASS" : "SSA"; }
    const char* OptionName() const override { return ass_ ? "ass" : "ssa"; }
    const char* Extension() const override { return ass_ ? "ass" : "ssa"; }
    const char* Patterns() const override { return ass_ ? "*.ass" : "*.ssa"; }

    bool Looks(std::string_view bytes) const override
    {
        for (const std::string& line : SplitKeepingLineEnds(bytes.substr(0, 4096))) {
            size_t offset = 0;
            const std::string_view text = LineText(line, offset);
            if (Trimmed(text).empty())
                continue;
            std::string section;
            // The first line that is not blank decides, and it must lie in the first 4096 bytes.
            // IsAss gets all the bytes, since the line that tells the flavours apart may come
            // later.
            return Section(text, section) && section == "script info" && IsAss(bytes) == ass_;
        }
        return false;
    }

    std::vector<TimedCue> Read(std::span<const std::string> lines, bool lenient) const override
    {
        static constexpr std::array<std::string_view, 2> kBreaks{"\\N", "\\n"};
        std::vector<TimedCue> cues;
        std::string section;
        EventFormat format;
        for (size_t i = 0; i < lines.size(); ++i) {
            size_t offset = 0;
            const std::string_view text = LineText(lines[i], offset);
            std::string name;
            if (Section(text, name)) {
                section = name;
                // Back to the usual order, so a Format line does not carry over into a later
                // events section that has none.
                format = {};
                continue;
            }
            std::string_view rest;
            // Must precede the Format test, because the styles section has a Format line of its
            // own.
            if (section != "events")
                continue;
            if (Key(text, "format", rest)) {
                format = ReadEventFormat(rest);
                continue;
            }
            if (!Key(text, "dialogue", rest))
                continue;
            // `rest` is a view into `text`, so the distance between their pointers is the place
            // where the first field begins.
            const size_t from = static_cast<size_t>(rest.data() - text.data());
            const std::vector<std::pair<size_t, size_t>> fields = Fields(text, from, format.count);
            TimedCue cue;
            const auto field = [&](size_t index, TimeField& time) {
                // In a line with too few fields the last piece simply ran to the end of the line,
                // so it is not taken for a time: of "0,0:00:01.00,0:00:02.00" with ten fields
                // expected, the end at index 2 is refused.
                if (index >= fields.size() || (index + 1 == fields.size() && fields.size() < format.count))
                    return false;
                std::string_view value = text.substr(fields[index].first, fields[index].second);
                size_t lead = 0;
                while (lead < value.size() && IsBlank(value[lead]))
                    ++lead;
                value = Trimmed(value);
                // The place is counted from the start of the stored line, hence `offset`, and
                // skips the blanks before the value, so that place and length cover just the
                // digits and their separators.
                time.pos = offset + fields[index].first + lead;
                time.length = value.size();
                return ReadTime(value, time);
            };
            if (!field(format.start, cue.start) || !field(format.end, cue.end)) {
                if (lenient)
                    continue;
                throw Error(Filled(translate("TimedFormat", "Cue %1: '%2' is not a valid %3 Dialogue line"),
                                   {std::to_string(cues.size() + 1), std::string(text.substr(0, 80)), Name()}));
            }
            // Cues are numbered from 1 in the order they are kept; lines skipped by a lenient
            // reading take no number. `line` is the index into `lines`.
            cue.name = std::to_string(cues.size() + 1);
            cue.line = i;
            // The text exists only when all fields are there; otherwise the last piece is some
            // other field, and the cue gets one empty row instead.
            cue.rows = fields.size() == format.count ? SplitRows(text.substr(fields.back().first), kBreaks)
                                                     : std::vector<std::string>{std::string()};
            cues.push_back(std::move(cue));
        }
        return cues;
    }

    int64_t Unit(const TimeField&) const override { return 10; }
    int64_t MaxMilliseconds(const TimeField& like) const override
    {
        // As many hours as the field has digits for, one at least.
        int64_t hours = 1;
        for (int i = 0; i < std::max(1, like.style); ++i)
            hours *= 10;
        // One digit gives 10 hours less one hundredth, 35999990 ms or "9:59:59.99"; two digits
        // reach "99:59:59.99".
        return hours * 3600 * 1000 - 10;
    }
    std::string FormatTime(int64_t milliseconds, const TimeField& like) const override
    {
        const auto two = [](int64_t v) { return std::string{char('0' + v / 10), char('0' + v % 10)}; };
        const int64_t s = milliseconds / 1000;
        std::string hours = std::to_string(s / 3600);
        const size_t width = static_cast<size_t>(std::max(1, like.style));
        if (hours.size() < width)
            hours.insert(0, width - hours.size(), '0');
        // 3723450 ms gives "1:02:03.45", or "01:02:03.45" for a field of two hour digits. What is
        // left below a hundredth is cut off, so callers round first. The time must not be
        // negative, as `two` handles 0 to 99 only.
        return hours + ":" + two(s / 60 % 60) + ":" + two(s % 60) + "." + two(milliseconds % 1000 / 10);
    }

    // A script of one style, "Default", and the cues as Dialogue lines; lines end in CR LF.
    std::string Write(std::span<const PlainCue> cues) const override
    {
        std::string bytes = ass_ ? "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
                                   "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                                   "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, "
                                   "Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
                                   "MarginV, Encoding\r\nStyle: Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,"
                                   "100,100,0,0,1,1,0,2,10,10,10,0\r\n\r\n[Events]\r\nFormat: Layer, Start, End, "
                                   "Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                                 : "[Script Info]\r\nScriptType: v4.00\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
                                   "[V4 Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                                   "TertiaryColour, BackColour, Bold, Italic, BorderStyle, Outline, Shadow, "
                                   "Alignment, MarginL, MarginR, MarginV, AlphaLevel, Encoding\r\nStyle: Default,"
                                   "Arial,16,16777215,16777215,0,0,0,0,1,1,0,2,10,10,10,0,0\r\n\r\n[Events]\r\n"
                                   "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                                   "Text\r\n";
        for (const PlainCue& cue : cues) {
            // The fields must keep the order and number of the Format line in the header above:
            // ten, with Name and Effect empty.
            bytes += std::string(ass_ ? "Dialogue: 0," : "Dialogue: Marked=0,") + FormatTime(cue.start, {}) + "," +
                     FormatTime(cue.end, {}) + ",Default,,0,0,0,,";
            // Commas in the text need no escaping, because it is the last field.
            bytes += JoinRows(cue.rows, "\\N");
            bytes += "\r\n";
        }
        return bytes;
    }

private:
    bool ass_;
};

}  // namespace

// The object is built on the first call and lives until the program ends, so the reference can be
// kept.
const TimedFormat& AssFormat()
{
    static const SubStation format(true);
    return format;
}

const TimedFormat& SsaFormat()
{
    static const SubStation format(false);
    return format;
}

}  // namespace cuemender
