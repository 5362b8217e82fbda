// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What FFmpeg makes of a file from its first bytes alone, without opening it as a stream.

#include <string>

namespace cuemender::media {

enum class ProbedKind {
    Unknown,    // nothing FFmpeg knows for sure, or the file cannot be read
    Media,      // a container (or stream) of pictures or sound
    Subtitles,  // one of FFmpeg's subtitle text formats
};

// Reads the first few KB of the file and asks FFmpeg's format probes about them. The file's name
// plays no part: only what the bytes show.
ProbedKind ProbeFileKind(const std::string& path);

}  // namespace cuemender::media
