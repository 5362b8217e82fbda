// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subtitle_format.h"

#include "subtitle/timed_format.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace cuemender {

// Chooses a subtitle format from a file's content, from a name or from a request to write a copy.
// The searches walk the list from TimedFormats() and take the first entry that matches, so the
// order of that list decides when two entries could claim the same input. MicroDVD stands outside
// the list and is handled apart: as the result when nothing matches, or by a comparison of its
// own.
const char* FormatName(SubtitleFormat format)
{
    const TimedFormat* timed = TimedFormatOf(format);
    return timed != nullptr ? timed->Name() : "MicroDVD";
}

SubtitleFormat DetectSubtitleFormat(std::string_view bytes)
{
    for (const TimedFormat* timed : TimedFormats())
        if (timed->Looks(bytes))
            return timed->Id();
    return SubtitleFormat::MicroDvd;
}

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char above 0x7F can
               // be; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the file's name (not a folder's) ends in `extension` after at least one other character.
bool NameEndsWith(std::string_view path, std::string_view extension)
{
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.size() > extension.size() && EqualIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

}  // namespace

SubtitleFormat OutputFormat(const OutputFormatRequest& request)
{
    if (request.option)
        return *request.option;
    // A file type equal to the subtitle's own asks for nothing, so the name still counts: own
    // SubRip, type SubRip and the name "a.vtt" give WebVTT.
    if (request.fileType && *request.fileType != request.own)
        return *request.fileType;
    for (const TimedFormat* timed : TimedFormats()) {
        const std::string_view extension = timed->Extension();
        // Without the check for an empty extension, the suffix would be "." alone and match a name
        // such as "film.".
        if (!extension.empty() && NameEndsWith(request.path, "." + std::string(extension)))
            return timed->Id();
    }
    return request.own;
}

std::optional<SubtitleFormat> FormatNamed(std::string_view name)
{
    if (EqualIgnoringCase(name, "microdvd"))
        return SubtitleFormat::MicroDvd;
    for (const TimedFormat* timed : TimedFormats())
        if (EqualIgnoringCase(name, timed->OptionName()))
            return timed->Id();
    return std::nullopt;
}

}  // namespace cuemender
