// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small owners for FFmpeg objects and the text of FFmpeg error codes.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace cuemender::media {

class PicturePool;

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

struct ResamplerFreer {
    void operator()(SwrContext* r) const { swr_free(&r); }
};
struct ScalerFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;

// A new frame and a new packet; throw Error("Out of memory") when there is no memory for them.
FramePtr AllocFrame();
PacketPtr AllocPacket();

// The text FFmpeg gives for an error code, e.g. "Invalid data found when processing input".
std::string AvErrorText(int code);

// Opens a file and reads its stream information. Throws Error("Cannot open video file NAME: ...").
FormatPtr OpenFormat(const std::string& path, const std::string& shownName);
// The same through a reader of our own (see byte_source.h), which must outlive the result.
FormatPtr OpenFormat(AVIOContext* io, const std::string& shownName);

// A decoder for one stream, opened. threads: 0 lets FFmpeg choose. `pool`, when given, supplies
// the memory of its pictures and must outlive the decoder.
CodecPtr OpenDecoder(const AVStream* stream, int threads, const std::string& shownName, PicturePool* pool = nullptr);

// Makes the demuxer skip every stream but `stream`.
void KeepOnlyStream(AVFormatContext* format, int stream);

// The message of a failed open.
std::string OpenFailure(const std::string& shownName, const std::string& why);

}  // namespace cuemender::media
