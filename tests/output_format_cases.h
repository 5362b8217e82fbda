// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The format a copy is written in, as one table: the rule itself is checked on it, and so are
// Save As (the rows without --to) and the command line (the rows without a file type).

#include "subtitle/subtitle_format.h"

#include <optional>
#include <string_view>

namespace cuemender::test {

// What the user asked besides the output's name.
enum class Ask { Nothing, AllTypes, MicroDvdType, SubRipType, ToMicroDvd, ToSubRip };

// One row of the rule: the subtitle's own format, the output name and the request go in, and
// `written` is the format that must come out. `what` only describes the row.
struct OutputFormatCase {
    const char* what;
    cuemender::SubtitleFormat own;
    const char* name;  // the output's file name
    Ask ask;
    cuemender::SubtitleFormat written;
};

using SubtitleFormat = cuemender::SubtitleFormat;
// The rows fix an order of precedence. A --to option wins over the name, even when it names the
// format the subtitle already has. A file type wins only when it differs from that format;
// otherwise the name decides, so MicroDVD saved as out.srt under the MicroDVD type becomes SubRip.
// A .srt ending in any case then asks for SubRip, and other names keep the own format: .sub does
// not turn SubRip into MicroDVD.
inline constexpr OutputFormatCase kOutputFormatCases[] = {
    {"MicroDVD kept", SubtitleFormat::MicroDvd, "out.sub", Ask::Nothing, SubtitleFormat::MicroDvd},
    {"a .srt name asks for SubRip", SubtitleFormat::MicroDvd, "out.srt", Ask::Nothing, SubtitleFormat::SubRip},
    {"in any case", SubtitleFormat::MicroDvd, "OUT.Srt", Ask::Nothing, SubtitleFormat::SubRip},
    {"another name keeps MicroDVD", SubtitleFormat::MicroDvd, "out.txt", Ask::Nothing, SubtitleFormat::MicroDvd},
    {"a .srt.new name is no .srt name", SubtitleFormat::MicroDvd, "out.srt.new", Ask::Nothing,
     SubtitleFormat::MicroDvd},
    {"a hidden file .srt", SubtitleFormat::MicroDvd, ".srt", Ask::Nothing, SubtitleFormat::MicroDvd},
    {"SubRip named .sub stays SubRip", SubtitleFormat::SubRip, "out.sub", Ask::Nothing, SubtitleFormat::SubRip},
    {"SubRip named .txt", SubtitleFormat::SubRip, "out.txt", Ask::Nothing, SubtitleFormat::SubRip},
    {"SubRip named .srt.new", SubtitleFormat::SubRip, "out.srt.new", Ask::Nothing, SubtitleFormat::SubRip},
    {"SubRip named .srt", SubtitleFormat::SubRip, "out.srt", Ask::Nothing, SubtitleFormat::SubRip},
    {"the MicroDVD type for SubRip", SubtitleFormat::SubRip, "out.sub", Ask::MicroDvdType, SubtitleFormat::MicroDvd},
    {"the MicroDVD type over a .srt name", SubtitleFormat::SubRip, "out.srt", Ask::MicroDvdType,
     SubtitleFormat::MicroDvd},
    {"the SubRip type for MicroDVD", SubtitleFormat::MicroDvd, "out.txt", Ask::SubRipType, SubtitleFormat::SubRip},
    {"the type offered asks nothing", SubtitleFormat::MicroDvd, "out.srt", Ask::MicroDvdType, SubtitleFormat::SubRip},
    {"the SubRip type offered", SubtitleFormat::SubRip, "out.sub", Ask::SubRipType, SubtitleFormat::SubRip},
    {"All: the name decides", SubtitleFormat::MicroDvd, "out.srt", Ask::AllTypes, SubtitleFormat::SubRip},
    {"All: SubRip kept", SubtitleFormat::SubRip, "out.sub", Ask::AllTypes, SubtitleFormat::SubRip},
    {"--to microdvd", SubtitleFormat::SubRip, "out.txt", Ask::ToMicroDvd, SubtitleFormat::MicroDvd},
    {"--to microdvd over a .srt name", SubtitleFormat::MicroDvd, "out.srt", Ask::ToMicroDvd, SubtitleFormat::MicroDvd},
    {"--to subrip", SubtitleFormat::MicroDvd, "out.sub", Ask::ToSubRip, SubtitleFormat::SubRip},
    {"--to subrip for SubRip", SubtitleFormat::SubRip, "out.srt", Ask::ToSubRip, SubtitleFormat::SubRip},
};

// AllTypes counts as a file type although RequestOf sets nothing for it. Ask::Nothing is neither a
// file type nor an option, so its rows suit both Save As and the command line.
inline bool IsFileType(Ask ask)
{
    return ask == Ask::AllTypes || ask == Ask::MicroDvdType || ask == Ask::SubRipType;
}

inline bool IsOption(Ask ask)
{
    return ask == Ask::ToMicroDvd || ask == Ask::ToSubRip;
}

// The request the case makes of a file at `path`.
inline cuemender::OutputFormatRequest RequestOf(const OutputFormatCase& c, std::string_view path)
{
    // Both requests start empty and stay so for Nothing and AllTypes, which leaves the choice to
    // the name and the own format.
    cuemender::OutputFormatRequest request{path, c.own, std::nullopt, std::nullopt};
    // The inner conditional picks the member to assign to, so ToMicroDvd fills `option` and
    // MicroDvdType fills `fileType`.
    if (c.ask == Ask::ToMicroDvd || c.ask == Ask::MicroDvdType)
        (c.ask == Ask::ToMicroDvd ? request.option : request.fileType) = SubtitleFormat::MicroDvd;
    // An Ask holds a single value, so at most one of these two assignments runs and the request
    // never carries an option and a file type together.
    if (c.ask == Ask::ToSubRip || c.ask == Ask::SubRipType)
        (c.ask == Ask::ToSubRip ? request.option : request.fileType) = SubtitleFormat::SubRip;
    return request;
}

}  // namespace cuemender::test
