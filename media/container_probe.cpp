// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/container_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fstream>
#include <vector>

namespace cuemender::media {

namespace {
// Enough for every container's header and for a transport stream's packets to line up.
constexpr std::streamsize kProbeBytes = 64 * 1024;
}  // namespace

ProbedKind ProbeFileKind(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ProbedKind::Unknown;
    // The probes may read past the data: the buffer ends in zeroed padding.
    std::vector<unsigned char> bytes(kProbeBytes + AVPROBE_PADDING_SIZE, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), kProbeBytes);
    if (in.gcount() <= 0)
        return ProbedKind::Unknown;

    AVProbeData probe{};
    probe.filename = "";
    probe.buf = bytes.data();
    probe.buf_size = static_cast<int>(in.gcount());
    // Below this score a probe is a guess (text read as MP3 frames scores 1).
    int score = AVPROBE_SCORE_RETRY;
    const AVInputFormat* format = av_probe_input_format2(&probe, 1, &score);
    if (format == nullptr)
        return ProbedKind::Unknown;
    // FFmpeg's subtitle demuxers are named after the subtitle codec they read (srt, microdvd, ass...).
    const AVCodecDescriptor* codec = avcodec_descriptor_get_by_name(format->name);
    if (codec != nullptr && codec->type == AVMEDIA_TYPE_SUBTITLE)
        return ProbedKind::Subtitles;
    return ProbedKind::Media;
}

}  // namespace cuemender::media
