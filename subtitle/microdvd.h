// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MicroDVD subtitle lines: "{start}{end}text", frames as numbers. A line is bytes; every byte that
// is not part of a frame field passes through unchanged.

#include <cstdint>
#include <string>
#include <string_view>

namespace cuemender {

// Reads a frame number: leading blanks, then an optional sign with decimal digits, or a
// hexadecimal 32-bit pattern after "$", "x", "X", "0x" or "0X"; nothing may follow.
// Throws Error("'<text>' is not a valid integer value").
int32_t ParseFrameNumber(std::string_view text);

// The value of a hexadecimal digit (either case), or -1 for any other character.
int HexDigit(char c);

// Plain decimal digits, "-" for negative values.
std::string FormatFrameNumber(int32_t frame);

// The start frame of a line as shown in a sub frame field (unparsed; may be empty).
std::string SubFrameText(std::string_view line);

// The subtitle text of a line: what follows its second "}" (or its only one, or the whole line).
std::string CaptionText(std::string_view line);

struct SubtitleLineParts {
    std::string start;
    std::string end;
    std::string rest;
};

// Splits a line for re-timing. Throws Error when a frame field's closing "}" is missing.
SubtitleLineParts SplitSubtitleLine(std::string_view line);

// "{" start "}{" end "}" rest.
std::string JoinSubtitleLine(int32_t start, int32_t end, std::string_view rest);

}  // namespace cuemender
