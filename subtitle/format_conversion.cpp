// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/format_conversion.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace cuemender {

namespace {

// The first and the last time `format` can hold: "00:00:00,000" and "99:59:59,999" for SubRip.
std::pair<std::string, std::string> TimeRange(const TimedFormat& format)
{
    const TimeField like;
    return {format.FormatTime(0, like), format.FormatTime(format.MaxMilliseconds(like), like)};
}

// Rounds to the format's unit before testing the range, so a time that only rounding pushes past
// the limit is refused too. `cue` counts from 1 and serves the message alone.
int64_t CueTime(const TimedFormat& format, const FrameTiming& timing, int32_t frame, size_t cue)
{
    const int64_t ms = RoundToUnit(static_cast<long double>(timing.Milliseconds(frame)), format.Unit(TimeField{}));
    if (ms < 0 || ms > format.MaxMilliseconds(TimeField{})) {
        const auto [first, last] = TimeRange(format);
        throw Error(
            Filled(translate("FormatConversion", "Cue %1: frame %2 lies outside the times %3 can hold (%4 to %5)"),
                   {std::to_string(cue), FormatFrameNumber(frame), format.Name(), first, last}));
    }
    return ms;
}

bool StartsWithMark(std::span<const std::string> lines)
{
    return !lines.empty() && lines.front().starts_with(kUtf8Bom);
}

// A rate as people write it: "25", "23.976".
std::string RateText(double rate)
{
    std::array<char, 64> text;
    // Without a precision, to_chars gives the shortest text that reads back as the same number,
    // with a point whatever the locale.
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), rate);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("?");
}

}  // namespace

// Frames 25 and 50 with the rows "One" and "Two" give "{25}{50}One|Two".
std::string SubRipCueLine(const SubRipCue& cue, const FrameTiming& timing)
{
    std::string line = "{" + FormatFrameNumber(timing.FrameAt(cue.times.start)) + "}{" +
                       FormatFrameNumber(timing.FrameAt(cue.times.end)) + "}";
    for (size_t i = 0; i < cue.rows.size(); ++i) {
        if (i > 0)
            line += '|';
        line += cue.rows[i];
    }
    return line;
}

// Line i belongs to cue i: no cue is dropped or moved.
std::vector<std::string> SubRipViewLines(std::span<const SubRipCue> cues, const FrameTiming& timing)
{
    std::vector<std::string> lines;
    lines.reserve(cues.size());
    for (const SubRipCue& cue : cues)
        lines.push_back(SubRipCueLine(cue, timing));
    return lines;
}

SubtitleText SubRipToMicroDvd(std::span<const std::string> lines, const FrameTiming& timing)
{
    return TimedToMicroDvd(SubRipFormat(), lines, timing);
}

SubtitleText TimedToMicroDvd(const TimedFormat& format, std::span<const std::string> lines, const FrameTiming& timing)
{
    SubtitleText text;
    // Read with `lenient` off, so a bad Dialogue line, for one, stops the conversion with an error
    // instead of losing a cue.
    text.lines = TimedViewLines(format.Read(lines, false), timing);
    // Set before the byte-order mark is dealt with, so a file without cues has no final line end
    // even if a line is added below to hold its mark.
    text.finalLineEnd = !text.lines.empty();
    if (StartsWithMark(lines)) {
        if (text.lines.empty())
            text.lines.emplace_back();
        text.lines.front().insert(0, kUtf8Bom);
    }
    return text;
}

// The times go straight across without passing through frames, so no frame rate matters. They are
// rounded to the unit of `to` and checked against its limit before anything is written.
std::string TimedToTimed(const TimedFormat& from, const TimedFormat& to, std::span<const std::string> lines)
{
    // Kept beside the plain cues, index for index, so that an error can give the cue the name it
    // has in the source.
    const std::vector<TimedCue> read = from.Read(lines, false);
    std::vector<PlainCue> cues = PlainCues(read);
    const TimeField like;
    const int64_t unit = to.Unit(like);
    for (size_t c = 0; c < cues.size(); ++c) {
        cues[c].start = RoundToUnit(static_cast<long double>(cues[c].start), unit);
        cues[c].end = RoundToUnit(static_cast<long double>(cues[c].end), unit);
        // One test covers both times; the message then blames the start if it is too late itself,
        // and the end otherwise.
        if (std::max(cues[c].start, cues[c].end) > to.MaxMilliseconds(like)) {
            const auto [first, last] = TimeRange(to);
            throw Error(
                Filled(cues[c].start > to.MaxMilliseconds(like)
                           ? translate("FormatConversion", "Cue %1 starts later than the times %2 can hold (%3 to %4)")
                           : translate("FormatConversion", "Cue %1 ends later than the times %2 can hold (%3 to %4)"),
                       {read[c].name, to.Name(), first, last}));
        }
    }
    return (StartsWithMark(lines) ? std::string(kUtf8Bom) : std::string()) + to.Write(cues);
}

// A timing that is not assumed wins over the file. An assumed one gives way to the rate in the
// first line, if there is one, and otherwise stays.
FrameTiming MicroDvdFrameTiming(const SubtitleText& text, const FrameTiming& timing)
{
    if (!timing.Assumed() || text.lines.empty())
        return timing;
    if (const std::optional<double> rate = FrameRateOfLine(text.lines.front()))
        return FrameTiming::Constant(*rate);
    return timing;
}

// Follows the same choices as MicroDvdFrameTiming, so that the rate named is the rate used; a
// change to one needs the same change in the other. Nothing is returned when the rate was not
// assumed or no frames were involved.
std::optional<std::string> ConversionRateNote(const SubtitleText& text, SubtitleFormat from, SubtitleFormat to,
                                              const FrameTiming& timing)
{
    // Between two formats of times no frame is counted.
    if (from == to || !timing.Assumed() || (from != SubtitleFormat::MicroDvd && to != SubtitleFormat::MicroDvd))
        return std::nullopt;
    if (from == SubtitleFormat::MicroDvd && !text.lines.empty()) {
        if (const std::optional<double> rate = FrameRateOfLine(text.lines.front()))
            return Filled(translate("FormatConversion",
                                    "No video is open: the frames were turned into times at %1 "
                                    "frames a second, the rate of the file's frame-rate line."),
                          {RateText(*rate)});
    }
    const std::string rate = RateText(FrameTiming::kAssumedRate);
    if (from == SubtitleFormat::MicroDvd)
        return Filled(translate("FormatConversion",
                                "No video is open and the file has no frame-rate line: the frames "
                                "were turned into times at %1 frames a second, an assumed rate."),
                      {rate});
    return Filled(translate("FormatConversion",
                            "No video is open: the times were turned into frames at %1 frames a second, an assumed "
                            "rate."),
                  {rate});
}

std::string MicroDvdToSubRip(const SubtitleText& text, const FrameTiming& videoTiming)
{
    return MicroDvdToTimed(SubRipFormat(), text, videoTiming);
}

std::string MicroDvdToTimed(const TimedFormat& format, const SubtitleText& text, const FrameTiming& videoTiming)
{
    // Settled before the loop, since the frame-rate line applies to all cues but makes none
    // itself.
    const FrameTiming timing = MicroDvdFrameTiming(text, videoTiming);
    std::string bytes;
    std::vector<PlainCue> cues;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        std::string_view line = text.lines[i];
        // The mark moves to the front of the output; left in `line`, it would stand before the
        // first brace when the line is split.
        if (i == 0 && line.starts_with(kUtf8Bom)) {
            bytes += kUtf8Bom;
            line.remove_prefix(kUtf8Bom.size());
        }
        // These lines make no cue, so the numbers in CueTime's errors count cues and not lines.
        if (line.empty() || IsFrameRateLine(static_cast<int32_t>(i), text.lines[i]))
            continue;
        const SubtitleLineParts parts = SplitSubtitleLine(line);
        const int32_t start = ParseFrameNumber(parts.start);
        const int32_t end = ParseFrameNumber(parts.end);
        PlainCue cue;
        cue.start = CueTime(format, timing, start, cues.size() + 1);
        cue.end = CueTime(format, timing, end, cues.size() + 1);
        size_t from = 0;
        // "One|Two" finds the bar at 3, adds "One" and goes on from 4; "Two" is added after the
        // loop. Text without a bar, even empty text, therefore gives one row, and a bar at the end
        // gives an empty last row.
        for (size_t bar = parts.rest.find('|'); bar != std::string_view::npos; bar = parts.rest.find('|', from)) {
            cue.rows.emplace_back(parts.rest.substr(from, bar - from));
            from = bar + 1;
        }
        cue.rows.emplace_back(parts.rest.substr(from));
        cues.push_back(std::move(cue));
    }
    // Nothing is returned unless every cue fitted, as CueTime throws at the first that does not.
    return bytes + format.Write(cues);
}

}  // namespace cuemender
