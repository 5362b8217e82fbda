// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/timed_format.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/ass.h"
#include "subtitle/microdvd.h"
#include "subtitle/mpl2.h"
#include "subtitle/subrip.h"
#include "subtitle/tmplayer.h"
#include "subtitle/webvtt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cuemender {

namespace {

// The order their content is looked at: those with a header that says what they are first.
const std::array<const TimedFormat*, 6>& Registry()
{
    // Built at the first call rather than at program start. Since it is static, the references and
    // spans handed out stay valid until the program ends.
    static const std::array<const TimedFormat*, 6> formats{&WebVttFormat(), &AssFormat(),  &SsaFormat(),
                                                           &SubRipFormat(), &Mpl2Format(), &TmPlayerFormat()};
    return formats;
}

}  // namespace

const TimedFormat* TimedFormatOf(SubtitleFormat format)
{
    for (const TimedFormat* timed : Registry())
        if (timed->Id() == format)
            return timed;
    // FormatName relies on this null to recognise the format that has no entry.
    return nullptr;
}

std::span<const TimedFormat* const> TimedFormats()
{
    return Registry();
}

std::vector<std::string> SubtitlePatterns()
{
    // The pattern for MicroDVD, which is not in the registry. The registry's patterns follow in
    // its order, and one that several formats share is listed once.
    std::vector<std::string> patterns{"*.sub"};
    for (const TimedFormat* format : Registry()) {
        const std::string_view list = format->Patterns();
        for (size_t from = 0; from <= list.size();) {
            // At the last piece find returns npos, which is held to the list's size. For "*.a;*.b"
            // the pieces are 0 to 3 and 4 to 7; `from` then becomes 8, past the size of 7, and the
            // loop ends.
            const size_t semicolon = std::min(list.find(';', from), list.size());
            const std::string pattern(list.substr(from, semicolon - from));
            if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
                patterns.push_back(pattern);
            from = semicolon + 1;
        }
    }
    return patterns;
}

int64_t RoundToUnit(long double milliseconds, int64_t unit)
{
    // Makes up for floating-point error just below a half: 1234.9999999 with a unit of 10 becomes
    // 1240, where plain rounding would give 1230.
    const long double nudged = milliseconds + (milliseconds < 0 ? -1e-6L : 1e-6L);
    // std::round takes halves away from zero: with a unit of 10, 25 gives 30 and -25 gives -30.
    const long double units = std::round(nudged / static_cast<long double>(unit));
    // Far outside any time a file can hold; kept finite for the range checks.
    if (!(std::fabs(units) < 1e15L / static_cast<long double>(unit)))
        return units < 0 ? -1 : INT64_C(1000000000000000);
    return static_cast<int64_t>(units) * unit;
}

// A cue without an end of its own lasts until the next one starts, but no longer than
// kImpliedCueLength. A next cue that starts at the same time or earlier is passed over, since it
// would leave no length or a negative one. `index` must be within `cues`.
int64_t CueEnd(std::span<const TimedCue> cues, size_t index)
{
    const TimedCue& cue = cues[index];
    if (cue.end.present)
        return cue.end.ms;
    const int64_t latest = cue.start.ms + kImpliedCueLength;
    if (index + 1 < cues.size() && cues[index + 1].start.ms > cue.start.ms)
        return std::min(cues[index + 1].start.ms, latest);
    return latest;
}

void CheckCueTime(const TimedFormat& format, int64_t milliseconds, const TimeField& like, const TimedCue& cue)
{
    if (milliseconds < 0)
        throw Error(Filled(translate("TimedFormat", "Cue %1: the new time is negative"), {cue.name}));
    const int64_t max = format.MaxMilliseconds(like);
    // The maximum itself is still allowed. `like` goes into both the limit and its text, so the
    // message shows the limit that was applied.
    if (milliseconds > max)
        throw Error(Filled(translate("TimedFormat", "Cue %1: the new time is past %2"),
                           {cue.name, format.FormatTime(max, like)}));
}

// Gives one line per cue in the same order, so a line's index is its cue's index. Frames 25 and 50
// with the rows "Hi" and "you" give "{25}{50}Hi|you"; a cue without rows gives the two frame
// fields alone.
std::vector<std::string> TimedViewLines(std::span<const TimedCue> cues, const FrameTiming& timing)
{
    std::vector<std::string> lines;
    lines.reserve(cues.size());
    for (size_t c = 0; c < cues.size(); ++c) {
        const TimedCue& cue = cues[c];
        std::string line = "{" + FormatFrameNumber(timing.FrameAt(cue.start.ms)) + "}{" +
                           FormatFrameNumber(timing.FrameAt(CueEnd(cues, c))) + "}";
        for (size_t i = 0; i < cue.rows.size(); ++i) {
            if (i > 0)
                line += '|';
            line += cue.rows[i];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// `offset` receives where the returned text begins in `line`, so a position found in the text plus
// `offset` is a position in the line. The result is a view into the caller's bytes and must not
// outlive them.
std::string_view LineText(std::string_view line, size_t& offset)
{
    line = WithoutLineEnd(line);
    offset = line.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    return line.substr(offset);
}

std::string FirstTextLine(std::string_view bytes)
{
    // Only the first 4096 bytes are searched, which bounds the work on a large file; a line that
    // runs past them is returned cut short.
    for (const std::string& line : SplitKeepingLineEnds(bytes.substr(0, 4096))) {
        size_t offset = 0;
        const std::string_view text = LineText(line, offset);
        if (SkipBlanks(text, 0) != text.size())
            return std::string(text);
    }
    return {};
}

std::string JoinRows(std::span<const std::string> rows, std::string_view separator)
{
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += separator;
        text += rows[i];
    }
    return text;
}

// Returns at least one row: empty text gives one empty row, and "a|" split at "|" gives "a" and an
// empty row.
std::vector<std::string> SplitRows(std::string_view text, std::span<const std::string_view> separators)
{
    std::vector<std::string> rows;
    size_t from = 0;
    for (size_t i = 0; i < text.size();) {
        size_t matched = 0;
        // The first separator that matches wins, so a longer one must come before any that is its
        // beginning. An empty one would match everywhere with length 0 and hide those after it.
        for (std::string_view separator : separators)
            if (!separator.empty() && text.substr(i, separator.size()) == separator) {
                matched = separator.size();
                break;
            }
        if (matched == 0) {
            ++i;
            continue;
        }
        rows.emplace_back(text.substr(from, i - from));
        i += matched;
        from = i;
    }
    rows.emplace_back(text.substr(from));
    return rows;
}

// Implied ends are worked out here with CueEnd, which looks at the following cue, so the whole
// list has to be passed in its order.
std::vector<PlainCue> PlainCues(std::span<const TimedCue> cues)
{
    std::vector<PlainCue> plain;
    plain.reserve(cues.size());
    for (size_t c = 0; c < cues.size(); ++c)
        plain.push_back({cues[c].start.ms, CueEnd(cues, c), cues[c].rows});
    return plain;
}

}  // namespace cuemender
