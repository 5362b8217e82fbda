// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/microdvd.h"

#include "common/error.h"

#include <charconv>

namespace cuemender {

namespace {

// Bytes from a file as quoted in a message. The message travels as a C string, which would end
// at a NUL byte, so a NUL is written as "\0".
std::string Quoted(std::string_view text)
{
    std::string quoted;
    for (char c : text) {
        if (c == '\0')
            quoted += "\\0";
        else
            quoted += c;
    }
    return quoted;
}

[[noreturn]] void InvalidInteger(std::string_view text)
{
    throw Error("'" + Quoted(text) + "' is not a valid integer value");
}

[[noreturn]] void NotASubtitleLine(std::string_view line)
{
    // Long lines are cut in the message, never inside a UTF-8 character (a cut one would make the
    // message invalid UTF-8, and it would be shown one byte a character). The line is untouched.
    size_t shown = 80;
    if (line.size() > shown) {
        for (int back = 0; back < 3 && (static_cast<unsigned char>(line[shown]) & 0xC0) == 0x80; ++back)
            --shown;
    }
    std::string text = Quoted(line.substr(0, shown));
    if (line.size() > shown)
        text += "...";
    throw Error("'" + text + "' is not a valid MicroDVD subtitle line");
}

}  // namespace

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int32_t ParseFrameNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view s = text.substr(i);

    size_t prefix = 0;
    if (!s.empty() && (s[0] == '$' || s[0] == 'x' || s[0] == 'X'))
        prefix = 1;
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        prefix = 2;

    if (prefix != 0) {
        std::string_view digits = s.substr(prefix);
        if (digits.empty())
            InvalidInteger(text);
        uint64_t value = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0)
                InvalidInteger(text);
            value = value * 16 + static_cast<uint64_t>(d);
            if (value > 0xFFFFFFFFull)
                InvalidInteger(text);
        }
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }

    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        InvalidInteger(text);
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            InvalidInteger(text);
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            InvalidInteger(text);
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        InvalidInteger(text);
    return static_cast<int32_t>(value);
}

std::string FormatFrameNumber(int32_t frame)
{
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, frame);
    (void)ec;
    return std::string(buffer, end);
}

std::string SubFrameText(std::string_view line)
{
    // a: just after the first "{" (the line's start when there is none); b: the first "}" anywhere.
    size_t open = line.find('{');
    size_t a = open == std::string_view::npos ? 0 : open + 1;
    size_t close = line.find('}');
    if (close == std::string_view::npos || close <= a)
        return {};
    return std::string(line.substr(a, close - a));
}

std::string CaptionText(std::string_view line)
{
    auto after_close = [](std::string_view t) {
        size_t close = t.find('}');
        return close == std::string_view::npos ? t : t.substr(close + 1);
    };
    return std::string(after_close(after_close(line)));
}

SubtitleLineParts SplitSubtitleLine(std::string_view line)
{
    size_t open = line.find('{');
    size_t from = open == std::string_view::npos ? 0 : open + 1;
    size_t q = line.find('}', from);
    if (q == std::string_view::npos)
        NotASubtitleLine(line);

    SubtitleLineParts parts;
    parts.start = std::string(line.substr(from, q - from));

    // The "}" and the one character after it (normally the "{" of the end field) are dropped.
    std::string_view tail = q + 2 <= line.size() ? line.substr(q + 2) : std::string_view();
    size_t r = tail.find('}');
    if (r == std::string_view::npos)
        NotASubtitleLine(line);
    parts.end = std::string(tail.substr(0, r));
    parts.rest = std::string(tail.substr(r + 1));
    return parts;
}

std::string JoinSubtitleLine(int32_t start, int32_t end, std::string_view rest)
{
    std::string line;
    line.reserve(rest.size() + 24);
    line += '{';
    line += FormatFrameNumber(start);
    line += "}{";
    line += FormatFrameNumber(end);
    line += '}';
    line += rest;
    return line;
}

}  // namespace cuemender
