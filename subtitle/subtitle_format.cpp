// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/subtitle_format.h"

#include "subtitle/subrip.h"

#include <algorithm>
#include <cctype>

namespace cuemender {

const char* FormatName(SubtitleFormat format)
{
    return format == SubtitleFormat::SubRip ? "SubRip" : "MicroDVD";
}

SubtitleFormat DetectSubtitleFormat(std::string_view bytes)
{
    return LooksLikeSubRip(bytes) ? SubtitleFormat::SubRip : SubtitleFormat::MicroDvd;
}

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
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
    if (request.fileType && *request.fileType != request.own)
        return *request.fileType;
    if (NameEndsWith(request.path, ".srt"))
        return SubtitleFormat::SubRip;
    return request.own;
}

std::optional<SubtitleFormat> FormatNamed(std::string_view name)
{
    if (EqualIgnoringCase(name, "microdvd"))
        return SubtitleFormat::MicroDvd;
    if (EqualIgnoringCase(name, "subrip"))
        return SubtitleFormat::SubRip;
    return std::nullopt;
}

}  // namespace cuemender
