// SPDX-License-Identifier: GPL-3.0-or-later
// The line operations on any bytes: they never crash, the split and the extractions agree where
// their rules meet, and a line joined from split parts splits back into the same parts.
#include "common/error.h"
#include "subtitle/microdvd.h"
#include "toolkit/text_codec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace cuemender;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string Quoted(std::string_view text)
{
    std::string out;
    for (char c : text)
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return out;
}

std::optional<int32_t> Frame(const std::string& text)
{
    try {
        return ParseFrameNumber(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::string subFrame = SubFrameText(line);
    const std::string caption = CaptionText(line);
    Check(line.find(subFrame) != std::string_view::npos);
    Check(line.ends_with(caption));

    std::optional<SubtitleLineParts> parts;
    try {
        parts = SplitSubtitleLine(line);
    } catch (const Error& e) {
        // The message quotes the line, a NUL byte written as "\0"; a long line is cut after 77 to
        // 80 bytes, never inside a UTF-8 character.
        const std::string message(e.what());
        bool quoted = false;
        for (size_t n = line.size() > 80 ? 77 : line.size(); n <= std::min<size_t>(line.size(), 80); ++n)
            quoted = quoted || message == "'" + Quoted(line.substr(0, n)) + (n < line.size() ? "..." : "") +
                                              "' is not a valid MicroDVD subtitle line";
        Check(quoted);
        Check(!toolkit::IsValidUtf8(line) || toolkit::IsValidUtf8(message));
        return 0;
    }

    // Two "}" close the fields, which hold none; the rest is the line's own end.
    Check(std::count(line.begin(), line.end(), '}') >= 2);
    Check(parts->start.find('}') == std::string::npos && parts->end.find('}') == std::string::npos);
    Check(line.ends_with(parts->rest));
    Check(parts->start.size() + parts->end.size() + parts->rest.size() + 3 <= line.size());

    // Where the line has its "{" before its first "}", the sub frame field shows the start text;
    // where the second "}" is the end field's own, the caption is the rest.
    const size_t open = line.find('{'), close = line.find('}');
    if (open != std::string_view::npos && open < close) {
        Check(subFrame == parts->start);
        if (close + 1 < line.size() && line[close + 1] != '}')
            Check(caption == parts->rest);
    }

    // Joining numbers and splitting again gives the same parts, written in plain form.
    const int32_t start = Frame(parts->start).value_or(static_cast<int32_t>(size * 7919u));
    const int32_t end = Frame(parts->end).value_or(-static_cast<int32_t>(size));
    const std::string joined = JoinSubtitleLine(start, end, parts->rest);
    const SubtitleLineParts again = SplitSubtitleLine(joined);
    Check(again.start == FormatFrameNumber(start) && again.end == FormatFrameNumber(end) && again.rest == parts->rest);
    Check(SubFrameText(joined) == again.start && CaptionText(joined) == parts->rest);
    if (Frame(parts->start) && Frame(parts->end) && line.starts_with('{') && line[close + 1] == '{' &&
        parts->start == again.start && parts->end == again.end)
        Check(joined == line);  // a line in plain form is its own join
    return 0;
}
