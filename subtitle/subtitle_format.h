// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle formats the program reads and writes. MicroDVD ("{start}{end}text", frames) is the
// program's own; SubRip (.srt, times) is read, re-timed and written as well. A file's format is
// decided by its content; a new file's by its name.

#include <string_view>

namespace cuemender {

enum class SubtitleFormat { MicroDvd, SubRip };

// "MicroDVD" or "SubRip".
const char* FormatName(SubtitleFormat format);

// SubRip when the bytes begin as a SubRip file does (see LooksLikeSubRip), otherwise MicroDVD,
// whatever the file is called: a MicroDVD file named .srt is still MicroDVD.
SubtitleFormat DetectSubtitleFormat(std::string_view bytes);

// The format a file of this name is written in: SubRip for ".srt" (any case), otherwise MicroDVD.
SubtitleFormat FormatForOutputPath(std::string_view path);

// The format Save As writes to `path`: SubRip for ".srt", MicroDVD for ".sub" (any case), and
// `current`, the file's own, for any other name.
SubtitleFormat FormatForSaveAs(std::string_view path, SubtitleFormat current);

}  // namespace cuemender
