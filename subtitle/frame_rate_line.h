// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame-rate line: many MicroDVD files begin with "{1}{1}23.976", which is no subtitle but the
// rate players use to turn the file's frame numbers into times.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cuemender {

// Whether line `index` of a file is its frame-rate line: the first line, both frame fields reading
// 1, and nothing after them but a decimal number (digits with at most one "." or ","), blanks
// around it allowed.
bool IsFrameRateLine(int32_t index, std::string_view line);

// The rate a first line that is the frame-rate line gives ("23.976" or "23,976"); none for any
// other line and for a rate that is not above 0.
std::optional<double> FrameRateOfLine(std::string_view line);

// The frame-rate line as a conversion leaves it: with the video's rate known (above 0), "{1}{1}"
// and that rate with three decimals, behind whatever preceded the line's first "{" (a byte-order
// mark); with no rate, the line as it was.
std::string ConvertedFrameRateLine(std::string_view line, double videoRate);

}  // namespace cuemender
