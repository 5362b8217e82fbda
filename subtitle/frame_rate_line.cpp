// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/frame_rate_line.h"

#include "common/error.h"
#include "subtitle/blanks.h"
#include "subtitle/microdvd.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace cuemender {

namespace {

// Recognises the line that gives a MicroDVD file's rate, reads that rate, and writes the line anew
// for a video's rate. Recognition splits the line, needs both frame fields to parse to 1 and the
// rest to be a decimal number; errors thrown while parsing simply mean no. Reading the rate runs
// that check first and builds on what it has established.
bool IsDecimalNumber(std::string_view text)
{
    text = Trimmed(text);
    int digits = 0;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if ((c == '.' || c == ',') && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

bool ReadsOne(std::string_view field)
{
    try {
        // The value counts, not the spelling: "{ 1}" and "{$1}" pass as well.
        return ParseFrameNumber(field) == 1;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

bool IsFrameRateLine(int32_t index, std::string_view line)
{
    if (index != 0)
        return false;
    SubtitleLineParts parts;
    try {
        parts = SplitSubtitleLine(line);
    } catch (const Error&) {
        return false;
    }
    return ReadsOne(parts.start) && ReadsOne(parts.end) && IsDecimalNumber(parts.rest);
}

std::optional<double> FrameRateOfLine(std::string_view line)
{
    if (!IsFrameRateLine(0, line))
        return std::nullopt;
    // This split cannot throw: the check above has just split the same line.
    std::string number(SplitSubtitleLine(line).rest);
    std::replace(number.begin(), number.end(), ',', '.');
    // The check found at least one digit, so neither search comes back empty-handed. The blanks
    // must go because from_chars skips none.
    const size_t first = number.find_first_not_of(" \t");
    const size_t last = number.find_last_not_of(" \t");
    number = number.substr(first, last + 1 - first);
    double rate = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), rate);
    // Digits alone do not make a rate: "0.000" passes the check and is refused here.
    if (ec != std::errc() || end != number.data() + number.size() || !(rate > 0) || !std::isfinite(rate))
        return std::nullopt;
    return rate;
}

std::string ConvertedFrameRateLine(std::string_view line, double videoRate)
{
    if (!(videoRate > 0) || !std::isfinite(videoRate))
        return std::string(line);
    std::array<char, 64> number;
    // to_chars, unlike printf, ignores the user's locale: always a point.
    const auto [end, ec] =
        std::to_chars(number.data(), number.data() + number.size(), videoRate, std::chars_format::fixed, 3);
    if (ec != std::errc())
        return std::string(line);
    // A rate of 24000/1001 gives "{1}{1}23.976"; without a "{" nothing is kept in front.
    const size_t open = line.find('{');
    return std::string(line.substr(0, open == std::string_view::npos ? 0 : open)) + "{1}{1}" +
           std::string(number.data(), end);
}

}  // namespace cuemender
