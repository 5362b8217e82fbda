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

SubtitleFormat FormatForOutputPath(std::string_view path)
{
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.size() <= 4)
        return SubtitleFormat::MicroDvd;
    std::string ext(name.substr(name.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".srt" ? SubtitleFormat::SubRip : SubtitleFormat::MicroDvd;
}

SubtitleFormat FormatForSaveAs(std::string_view path, SubtitleFormat current)
{
    auto endsWith = [&](std::string_view extension) {
        if (path.size() < extension.size())
            return false;
        const std::string_view tail = path.substr(path.size() - extension.size());
        for (size_t i = 0; i < tail.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i])
                return false;
        }
        return true;
    };
    if (endsWith(".srt"))
        return SubtitleFormat::SubRip;
    if (endsWith(".sub"))
        return SubtitleFormat::MicroDvd;
    return current;
}

}  // namespace cuemender
