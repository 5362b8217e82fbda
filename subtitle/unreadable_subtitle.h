// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Telling, right after reading, a file that is no subtitle Cuemender reads (an empty file, a
// binary file such as a video, a text of some other kind) from a subtitle file with a few damaged
// lines, so that the user hears why instead of meeting unreadable frame fields later.

#include "subtitle/subtitle_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace cuemender {

// A line that reads as a MicroDVD line: "{start}{end}", the start a frame number.
bool IsMicroDvdLine(std::string_view line);
// A line that reads as a SubRip timing line: "00:00:01,000 --> 00:00:02,500" (a period for the
// comma, and anything after the second time, allowed).
bool IsSubRipTimingLine(std::string_view line);

// Nothing when the file holds at least one MicroDVD or SubRip line, or (`hasCues`) its format's
// reader found a cue, and is text; otherwise a sentence or two for the user on what the file is
// instead. Damaged lines among good ones are no reason to warn.
std::optional<std::string> UnreadableSubtitleWarning(const SubtitleText& text, bool hasCues = false);

}  // namespace cuemender
