// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/unreadable_subtitle.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/blanks.h"
#include "subtitle/microdvd.h"

#include <cstddef>

namespace cuemender {

namespace {

// Beyond this share of control bytes (NULs among them) the file is taken for binary, whatever
// lines it happens to hold.
constexpr double kBinaryShare = 0.10;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A control byte no subtitle text holds: below space except the tab, and DEL.
bool IsControl(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7f;
}

// Reads "H:MM:SS,mmm" (hours one or more digits, the comma or a period) at `at`; moves past it.
bool ReadSubRipTime(std::string_view line, size_t& at)
{
    size_t i = at;
    // Takes up to `most` digits and leaves further ones unread, so whatever is matched next meets
    // them.
    const auto digits = [&](size_t least, size_t most) {
        size_t n = 0;
        while (i < line.size() && IsDigit(line[i]) && n < most) {
            ++i;
            ++n;
        }
        return n >= least;
    };
    const auto take = [&](auto accept) {
        if (i >= line.size() || !accept(line[i]))
            return false;
        ++i;
        return true;
    };
    // The chain stops at the first part that fails, and `at` moves only if the whole time matched.
    // Ranges are not checked: "0:99:99,5" counts as a time here.
    const bool ok = digits(1, 3) && take([](char c) { return c == ':'; }) && digits(2, 2) &&
                    take([](char c) { return c == ':'; }) && digits(2, 2) &&
                    take([](char c) { return c == ',' || c == '.'; }) && digits(1, 3);
    if (ok)
        at = i;
    return ok;
}

bool StartsWithUtf16Mark(const SubtitleText& text)
{
    // The size test keeps files shorter than two bytes out of the comparison. Both byte orders of
    // the mark are recognised.
    if (text.lines.empty() || text.lines.front().size() < 2)
        return false;
    const std::string_view first = text.lines.front();
    return first.substr(0, 2) == "\xff\xfe" || first.substr(0, 2) == "\xfe\xff";
}

}  // namespace

// For "{23}{57}Hi" the first closing brace is at 3, the second opening one at 4, and "23" is
// parsed as the start. What stands between the second pair of braces is not looked at, so a
// damaged end still counts.
bool IsMicroDvdLine(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != '{')
        return false;
    const size_t close = line.find('}', i);
    if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != '{' ||
        line.find('}', close + 1) == std::string_view::npos)
        return false;
    // The number itself is not needed; parsing it is the test, and an Error means the line is of
    // another kind.
    try {
        ParseFrameNumber(line.substr(i + 1, close - i - 1));
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Blanks around the arrow are optional. The line passes once the second time has been read,
// whatever follows it.
bool IsSubRipTimingLine(std::string_view line)
{
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (!ReadSubRipTime(line, at))
        return false;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (line.substr(at, 3) != "-->")
        return false;
    at += 3;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    return ReadSubRipTime(line, at);
}

// The order of the tests matters, as the first that fits gives the message. A blank file would
// also have no subtitle lines, and UTF-16 text is full of NULs that would make it look binary.
std::optional<std::string> UnreadableSubtitleWarning(const SubtitleText& text, bool hasCues)
{
    size_t bytes = 0;
    size_t control = 0;
    // A cue found by the format's own reader counts as one subtitle line, so formats other than
    // the two tested below do not get the last warning.
    size_t subtitleLines = hasCues ? 1 : 0;
    for (const std::string& line : text.lines) {
        bytes += line.size();
        for (char c : line)
            control += IsControl(c) ? 1 : 0;
        if (IsMicroDvdLine(line) || IsSubRipTimingLine(line))
            ++subtitleLines;
    }
    // Stays true when there are no lines at all, so a file of zero bytes gets the same message as
    // one of blanks.
    bool blank = true;
    for (const std::string& line : text.lines)
        for (char c : line)
            blank = blank && IsBlank(c);
    if (blank)
        return translate("UnreadableSubtitle", "The file is empty: it holds no subtitle lines.");
    if (StartsWithUtf16Mark(text))
        return translate("UnreadableSubtitle",
                         "The file is written in UTF-16, which Cuemender does not read. Save "
                         "it as UTF-8 in a text editor, then open it again.");
    // Comes before the count of subtitle lines is used, so a binary file with a chance match is
    // still reported. The share must be exceeded: of 1000 bytes, 100 control bytes pass and 101 do
    // not.
    if (static_cast<double>(control) > kBinaryShare * static_cast<double>(bytes))
        return translate("UnreadableSubtitle",
                         "The file is not a text file: it holds bytes no subtitle file has "
                         "(is it a video, or a compressed file?).");
    if (subtitleLines == 0)
        return translate("UnreadableSubtitle",
                         "No line of the file is a MicroDVD subtitle line ({start}{end}text) "
                         "or a SubRip time line: it is no subtitle file Cuemender reads.");
    return std::nullopt;
}

}  // namespace cuemender
