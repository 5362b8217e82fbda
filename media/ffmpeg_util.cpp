// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ffmpeg_util.h"

#include "media/picture_pool.h"
#include "media/packet_position.h"

#include "common/error.h"

#include <filesystem>

namespace cuemender::media {

std::string AvErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0)
        return "Unknown error code";
    return text;
}

FramePtr AllocFrame()
{
    FramePtr frame(av_frame_alloc());
    if (!frame)
        throw Error("Out of memory");
    return frame;
}

PacketPtr AllocPacket()
{
    PacketPtr packet(av_packet_alloc());
    if (!packet)
        throw Error("Out of memory");
    return packet;
}

void KeepOnlyStream(AVFormatContext* format, int stream)
{
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != stream)
            format->streams[i]->discard = AVDISCARD_ALL;
}

std::string OpenFailure(const std::string& shownName, const std::string& why)
{
    return "Cannot open video file " + shownName + ": " + why;
}

namespace {

// Opens `path`, or reads through `io` when it is given, and reads the stream information.
FormatPtr OpenInput(const char* path, AVIOContext* io, const std::string& shownName, bool empty)
{
    // What FFmpeg reports about damaged or odd streams is no news to the user: errors are shown.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;
    AVFormatContext* raw = nullptr;
    if (io != nullptr) {
        raw = avformat_alloc_context();
        if (raw == nullptr)
            throw Error(OpenFailure(shownName, AvErrorText(AVERROR(ENOMEM))));
        raw->pb = io;
    }
    // A read that failed is what went wrong, whatever the demuxer made of the bytes it missed.
    auto failure = [io](int rc) { return io != nullptr && io->error < 0 && io->error != AVERROR_EOF ? io->error : rc; };
    int rc = avformat_open_input(&raw, path, nullptr, nullptr);  // frees `raw` when it fails
    if (rc < 0) {
        rc = failure(rc);
        // FFmpeg finds no format in an empty file ("Invalid data found..."); say what it is.
        throw Error(OpenFailure(shownName, empty ? "the file is empty" : AvErrorText(rc)));
    }
    FormatPtr format(raw);
    rc = avformat_find_stream_info(format.get(), nullptr);
    if (rc < 0)
        throw Error(OpenFailure(shownName, AvErrorText(failure(rc))));
    return format;
}

}  // namespace

FormatPtr OpenFormat(const std::string& path, const std::string& shownName)
{
    std::error_code error;
    const bool empty =
        std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) == 0 && !error;
    return OpenInput(path.c_str(), nullptr, shownName, empty);
}

FormatPtr OpenFormat(AVIOContext* io, const std::string& shownName)
{
    return OpenInput(nullptr, io, shownName, avio_size(io) == 0);
}

CodecPtr OpenDecoder(const AVStream* stream, int threads, const std::string& shownName, PicturePool* pool)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
        throw Error(
            OpenFailure(shownName, std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id)));
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context)
        throw Error(OpenFailure(shownName, AvErrorText(AVERROR(ENOMEM))));
    int rc = avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (rc < 0)
        throw Error(OpenFailure(shownName, AvErrorText(rc)));
    context->pkt_timebase = stream->time_base;
    context->thread_count = threads;
    if (pool != nullptr)
        pool->Install(context.get());
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
        CarryPacketPositions(context.get());
    rc = avcodec_open2(context.get(), codec, nullptr);
    if (rc < 0)
        throw Error(OpenFailure(shownName, AvErrorText(rc)));
    return context;
}

}  // namespace cuemender::media
