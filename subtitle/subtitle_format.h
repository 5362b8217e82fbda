// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subtitle formats the program reads and writes. MicroDVD ("{start}{end}text", frames) is the
// program's own; SubRip (.srt), MPL2, TMPlayer, WebVTT (.vtt), ASS (.ass) and SSA (.ssa), which
// count times (TimedFormat), are read, re-timed and written as well. A file's format is decided
// by its content; a copy's by OutputFormat.

#include <optional>
#include <string_view>

namespace cuemender {

enum class SubtitleFormat { MicroDvd, SubRip, Mpl2, TmPlayer, WebVtt, Ass, Ssa };

// "MicroDVD", "SubRip", "MPL2"...
const char* FormatName(SubtitleFormat format);

// The timed format whose files begin as the bytes do (TimedFormat::Looks), otherwise MicroDVD,
// whatever the file is called: a MicroDVD file named .srt is still MicroDVD.
SubtitleFormat DetectSubtitleFormat(std::string_view bytes);

// What decides the format a subtitle is written in by Save As or the command line's --output.
struct OutputFormatRequest {
    std::string_view path;                   // the file to write
    SubtitleFormat own;                      // the subtitle's own format
    std::optional<SubtitleFormat> option;    // the command line's --to
    std::optional<SubtitleFormat> fileType;  // the file type chosen in Save As; none for "All"
};

// One rule for every way of writing a copy: the subtitle keeps its own format unless the user
// asks for another. Asked are, in this order: an explicit option; a file type other than the
// subtitle's own (the one Save As offers); a name ending in ".srt", ".vtt", ".ass" or ".ssa" (any
// case) for SubRip, WebVTT, ASS or SSA. A ".sub" or ".txt" name asks for nothing: SubRip, MPL2
// and TMPlayer files so named are common, and keep their format.
SubtitleFormat OutputFormat(const OutputFormatRequest& request);

// "microdvd", "subrip", "mpl2", "tmplayer", "webvtt", "ass" or "ssa" (any case); none for any
// other text.
std::optional<SubtitleFormat> FormatNamed(std::string_view name);

}  // namespace cuemender
