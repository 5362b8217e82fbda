// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/format_conversion.h"

#include "common/error.h"
#include "common/translate.h"
#include "subtitle/frame_rate_line.h"
#include "subtitle/microdvd.h"

#include <array>
#include <charconv>

namespace cuemender {

namespace {

int64_t CueTime(const FrameTiming& timing, int32_t frame, size_t cue)
{
    const int64_t ms = timing.Milliseconds(frame);
    if (ms < 0 || ms > kMaxSubRipMilliseconds)
        throw Error("Cue " + std::to_string(cue) + ": frame " + FormatFrameNumber(frame) +
                    " lies outside the times SubRip can hold (00:00:00,000 to 99:59:59,999)");
    return ms;
}

// A rate as people write it: "25", "23.976".
std::string RateText(double rate)
{
    std::array<char, 64> text;
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), rate);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("?");
}

}  // namespace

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
    SubtitleText text;
    text.lines = SubRipViewLines(ReadSubRipCues(lines), timing);
    text.finalLineEnd = !text.lines.empty();
    if (!lines.empty() && lines.front().starts_with(kUtf8Bom)) {
        if (text.lines.empty())
            text.lines.emplace_back();
        text.lines.front().insert(0, kUtf8Bom);
    }
    return text;
}

FrameTiming MicroDvdFrameTiming(const SubtitleText& text, const FrameTiming& timing)
{
    if (!timing.Assumed() || text.lines.empty())
        return timing;
    if (const std::optional<double> rate = FrameRateOfLine(text.lines.front()))
        return FrameTiming::Constant(*rate);
    return timing;
}

std::optional<std::string> ConversionRateNote(const SubtitleText& text, SubtitleFormat from, SubtitleFormat to,
                                              const FrameTiming& timing)
{
    if (from == to || !timing.Assumed())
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
    const FrameTiming timing = MicroDvdFrameTiming(text, videoTiming);
    std::string bytes;
    size_t number = 0;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        std::string_view line = text.lines[i];
        if (i == 0 && line.starts_with(kUtf8Bom)) {
            bytes += kUtf8Bom;
            line.remove_prefix(kUtf8Bom.size());
        }
        if (line.empty() || IsFrameRateLine(static_cast<int32_t>(i), text.lines[i]))
            continue;
        const SubtitleLineParts parts = SplitSubtitleLine(line);
        const int32_t start = ParseFrameNumber(parts.start);
        const int32_t end = ParseFrameNumber(parts.end);
        ++number;
        const int64_t startTime = CueTime(timing, start, number);
        const int64_t endTime = CueTime(timing, end, number);
        bytes += std::to_string(number) + "\r\n";
        bytes += FormatSubRipTime(startTime) + " --> " + FormatSubRipTime(endTime) + "\r\n";
        for (char c : parts.rest)
            bytes += c == '|' ? std::string("\r\n") : std::string(1, c);
        bytes += "\r\n\r\n";
    }
    return bytes;
}

}  // namespace cuemender
