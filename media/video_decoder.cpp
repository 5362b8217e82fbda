// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/video_decoder.h"

#include "common/error.h"
#include "media/packet_position.h"

#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace cuemender::media {

namespace {

// Streams that show a picture: cover art attached to a sound file does not count.
int FindVideoStream(AVFormatContext* format)
{
    int best = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (best >= 0 && (format->streams[best]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        best = -1;
    return best;
}

// Threads for decoding a stream of the container `name`; CUEMENDER_DECODER_THREADS in the
// environment sets it (1 for ThreadSanitizer, which cannot follow FFmpeg's own hand-overs).
int DecoderThreads(std::string_view name)
{
    // In AVI a picture is known by the chunk that was decoded when it came out, which holds
    // only when one thread decodes.
    if (name == "avi")
        return 1;
    if (const char* set = std::getenv("CUEMENDER_DECODER_THREADS"); set != nullptr && std::atoi(set) > 0)
        return std::min(std::atoi(set), 16);
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

}  // namespace

VideoDecoder::VideoDecoder(const std::string& path, const std::string& shownName)
    : path_(path), shownName_(shownName), packet_(AllocPacket())
{
    OpenInput();
    Init();
}

VideoDecoder::VideoDecoder(std::unique_ptr<ByteSource> source, const std::string& shownName)
    : shownName_(shownName), source_(std::move(source)), packet_(AllocPacket())
{
    OpenInput();
    Init();
}

void VideoDecoder::Init()
{
    const std::string& shownName = shownName_;
    openedSize_ = format_->pb ? avio_size(format_->pb) : -1;
    if (stream_ < 0) {
        if (!HasAudio())
            throw Error(OpenFailure(shownName, "it holds neither pictures nor sound"));
        return;
    }
    const std::string_view name = format_->iformat->name;
    // Timestamp seeks land late in MPEG program streams; seeking to the key packet's byte
    // position is exact there.
    byteSeeks_ = name == "mpeg" || name == "mpegts" || name == "mpegvideo";
    // After a byte seek the Matroska demuxer finds no packets. Its timestamp seeks may land before
    // the key frame (at the start of its cluster, or in an earlier run of the same timestamps).
    matroska_ = name.starts_with("matroska");
    byteSeekFallback_ = !matroska_ && !(format_->iformat->flags & AVFMT_NO_BYTE_SEEK);
    timedPackets_ = matroska_ || name.starts_with("mov");
    // In AVI a picture is known by the chunk decoded when it came out, one thread decoding. An
    // MPEG-4 part 2 B-frame comes out with its own chunk and nothing refers to it: leaving it
    // out changes neither another picture nor the chunk another one comes out with.
    chunkBFrames_ = name == "avi" && format_->streams[stream_]->codecpar->codec_id == AV_CODEC_ID_MPEG4;
    const int threads = DecoderThreads(name);
    codec_ = OpenDecoder(format_->streams[stream_], threads, shownName, pool_.get());
}

void VideoDecoder::OpenInput()
{
    Input input = OpenedInput();
    format_ = std::move(input.format);
    io_ = std::move(input.io);
    stream_ = input.stream;
}

VideoDecoder::Input VideoDecoder::OpenedInput() const
{
    Input input;
    if (source_) {
        input.io = OpenIo(*source_);
        input.format = OpenFormat(input.io.get(), shownName_);
    } else {
        input.format = OpenFormat(path_, shownName_);
    }
    input.stream = FindVideoStream(input.format.get());
    if (input.stream >= 0)
        KeepOnlyStream(input.format.get(), input.stream);
    return input;
}

void VideoDecoder::Reopen()
{
    // The input in use stays until the new one is there, so that a failure leaves a context to
    // ask about the file; but it is not read again: its reader may have been moved (a byte source
    // is shared), so the next Seek opens the file again.
    inputLost_ = true;
    Input input = OpenedInput();
    if (input.stream != stream_)
        throw Error("Cannot read video file " + shownName_ + ": it has changed since it was opened");
    format_.reset();  // reads through io_
    format_ = std::move(input.format);
    io_ = std::move(input.io);
    inputLost_ = false;
}

bool VideoDecoder::HasAudio() const
{
    return av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
}

bool VideoDecoder::PictureSizeKnown() const
{
    if (stream_ < 0)
        return false;
    const AVCodecParameters* picture = format_->streams[stream_]->codecpar;
    return picture->width > 0 && picture->height > 0;
}

double VideoDecoder::DurationSeconds() const
{
    return format_->duration > 0 ? static_cast<double>(format_->duration) / AV_TIME_BASE : 0.0;
}

FrameIndex VideoDecoder::Scan(const std::function<bool(double)>& progress)
{
    FrameIndex index;
    try {
        index = ScanFrameIndex(format_.get(), stream_, progress);
    } catch (const ReadFailed& failure) {
        throw Error(OpenFailure(shownName_, "reading it failed: " + AvErrorText(failure.code)));
    }
    if (index.Count() > 0)
        Seek(index.KeyPoints().front());
    return index;
}

bool VideoDecoder::Seek(const KeyPoint& key)
{
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
    finished_ = false;
    unreferencedBefore_ = -std::numeric_limits<double>::infinity();
    codec_->skip_frame = AVDISCARD_DEFAULT;
    int rc = -1;
    if (!key.fromStart && !seeksFail_ && !inputLost_) {
        if (byteSeeks_ && key.pos >= 0)
            rc = av_seek_frame(format_.get(), stream_, key.pos, AVSEEK_FLAG_BYTE);
        if (rc < 0 && key.seekTime != AV_NOPTS_VALUE)
            rc = avformat_seek_file(format_.get(), stream_, INT64_MIN, key.seekTime, key.seekTime, 0);
        if (rc < 0 && key.seekTime != AV_NOPTS_VALUE)
            rc = av_seek_frame(format_.get(), stream_, key.seekTime, AVSEEK_FLAG_BACKWARD);
        if (rc < 0 && byteSeekFallback_)
            rc = av_seek_frame(format_.get(), stream_, std::max<int64_t>(key.pos, 0), AVSEEK_FLAG_BYTE);
        // A file that cannot seek to its first key point cannot seek at all, nor can a Matroska
        // file that cannot seek to a timestamp (FFmpeg has no index of it).
        seeksFail_ = rc < 0 && (key.frame == 0 || matroska_);
    }
    if (rc >= 0) {
        // A read that failed is tried again from here: a bad place on the disk fails again when
        // it is read again, the rest of the file may not.
        if (format_->pb)
            format_->pb->error = 0;
        // The packets before the key frame's own are of no use.
        skipBefore_ = matroska_ ? key.pos : -1;
        return true;
    }
    skipBefore_ = -1;
    Reopen();
    return false;
}

bool VideoDecoder::SkipUnreferencedBefore(double seconds)
{
    if (!timedPackets_ && !chunkBFrames_)
        return false;
    unreferencedBefore_ = seconds;
    latestPacket_ = -std::numeric_limits<double>::infinity();
    return true;
}

void VideoDecoder::ChooseSkipping(const AVPacket& packet)
{
    // An AVI chunk's time is its slot: the pictures decoded with it are shown there or before.
    const int64_t time = chunkBFrames_ ? packet.dts : packet.pts;
    const double seconds = static_cast<double>(time) * av_q2d(format_->streams[stream_]->time_base);
    // Packets come in decoding order, a few frames out of presentation order at most. A packet
    // without a time, or a clock that starts again, leaves nothing to go by; well past the
    // limit there is nothing left to skip.
    if (time == AV_NOPTS_VALUE || seconds < latestPacket_ - 1.0 || seconds > unreferencedBefore_ + 1.0) {
        unreferencedBefore_ = -std::numeric_limits<double>::infinity();
        codec_->skip_frame = AVDISCARD_DEFAULT;
        return;
    }
    latestPacket_ = std::max(latestPacket_, seconds);
    codec_->skip_frame = seconds < unreferencedBefore_ ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
}

bool VideoDecoder::Receive(std::vector<FramePtr>& out)
{
    const size_t before = out.size();
    for (;;) {
        FramePtr frame = AllocFrame();
        const int rc = avcodec_receive_frame(codec_.get(), frame.get());
        if (rc < 0) {
            if (rc == AVERROR_EOF)
                finished_ = true;
            break;
        }
        out.push_back(std::move(frame));
    }
    return out.size() > before;
}

void VideoDecoder::ThrowIfInputLost() const
{
    if (inputLost_)
        throw Error("Cannot read video file " + shownName_ + ": it could not be opened again");
}

bool VideoDecoder::Decode(std::vector<FramePtr>& out)
{
    ThrowIfInputLost();
    while (!finished_) {
        if (Receive(out))
            return true;
        if (finished_)
            break;
        if (draining_) {
            // Some decoders say neither EOF nor "more" after draining; nothing else comes then.
            finished_ = true;
            break;
        }
        const int rc = ReadPacket();
        if (rc < 0) {
            if (CutShort())
                throw Error("Cannot read video file " + shownName_ + ": it has been cut short since it was opened");
            ThrowIfReadFailed();
            avcodec_send_packet(codec_.get(), nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index == stream_ && packet_->size > 0) {
            if (unreferencedBefore_ > -std::numeric_limits<double>::infinity())
                ChooseSkipping(*packet_);
            MarkPacketPosition(*packet_);
            avcodec_send_packet(codec_.get(), packet_.get());  // a damaged packet is skipped
        }
        av_packet_unref(packet_.get());
    }
    return false;
}

int VideoDecoder::ReadPacket()
{
    for (;;) {
        const int rc = av_read_frame(format_.get(), packet_.get());
        if (rc < 0 || skipBefore_ < 0 || packet_->pos < 0 || packet_->pos >= skipBefore_) {
            skipBefore_ = -1;
            return rc;
        }
        av_packet_unref(packet_.get());
    }
}

bool VideoDecoder::CutShort() const
{
    const int64_t size = openedSize_ >= 0 ? avio_size(format_->pb) : -1;
    return size >= 0 && size < openedSize_;
}

void VideoDecoder::ThrowIfReadFailed() const
{
    // The end of the file is not a failure; a disk that fails to read is, and its frames are not
    // at their end.
    const int error = format_->pb ? format_->pb->error : 0;
    if (error < 0 && error != AVERROR_EOF)
        throw Error("Cannot read video file " + shownName_ + ": " + AvErrorText(error));
}

void VideoDecoder::DecodeFirstKeyPicture(std::vector<FramePtr>& out)
{
    ThrowIfInputLost();
    for (;;) {
        if (ReadPacket() < 0)
            break;
        const bool video = packet_->stream_index == stream_ && packet_->size > 0;
        const bool key = packet_->flags & AV_PKT_FLAG_KEY;
        if (video) {
            MarkPacketPosition(*packet_);
            avcodec_send_packet(codec_.get(), packet_.get());
        }
        av_packet_unref(packet_.get());
        if (video && key)
            break;
        Receive(out);
    }
    avcodec_send_packet(codec_.get(), nullptr);
    draining_ = true;
    while (Receive(out) && !finished_) {
    }
    finished_ = true;
}

}  // namespace cuemender::media
