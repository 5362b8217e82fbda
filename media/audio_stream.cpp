// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/audio_stream.h"

#include "common/error.h"

extern "C" {
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>

namespace cuemender::media {

namespace {
// A frame that starts this far from where the samples before it end marks a gap in the sound.
constexpr double kGapSeconds = 0.1;
}  // namespace

AudioStream::AudioStream(const std::string& path, const std::string& shownName, const SoundFormat& format)
    : name_(shownName), format_(format)
{
    file_ = OpenFormat(path, shownName);
    Open(shownName);
}

AudioStream::AudioStream(std::unique_ptr<ByteSource> source, const std::string& shownName, const SoundFormat& format)
    : name_(shownName), format_(format), source_(std::move(source))
{
    // io_ keeps a bare pointer to the source, so source_ is declared before it and destroyed after
    // it.
    io_ = OpenIo(*source_);
    file_ = OpenFormat(io_.get(), shownName);
    Open(shownName);
}

AudioStream::~AudioStream()
{
    file_.reset();  // reads through io_
    // input_ is a plain struct that does not free its layout by itself.
    av_channel_layout_uninit(&input_.layout);
}

void AudioStream::Open(const std::string& shownName)
{
    // Planar formats are refused because Resample hands the converter a single output plane.
    if (format_.rate <= 0 || format_.channels <= 0 || av_sample_fmt_is_planar(format_.sample) ||
        av_get_bytes_per_sample(format_.sample) <= 0)
        throw Error(OpenFailure(shownName, "no sound can be given at that rate"));
    // Stereo 16-bit sound takes 2 * 2 = 4 bytes for each instant.
    frameBytes_ = av_get_bytes_per_sample(format_.sample) * format_.channels;
    stream_ = av_find_best_stream(file_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0)
        throw Error(OpenFailure(shownName, "it holds no sound"));
    KeepOnlyStream(file_.get(), stream_);
    codec_ = OpenDecoder(file_->streams[stream_], 1, shownName);
    packet_ = AllocPacket();
    frame_ = AllocFrame();
}

double AudioStream::DurationSeconds() const
{
    const AVStream* s = file_->streams[stream_];
    // The stream's own length counts first, in its time base: 441000 at 1/44100 is 10 seconds. The
    // container's length, in units of AV_TIME_BASE, is used when the stream has none.
    if (s->duration > 0 && s->duration != AV_NOPTS_VALUE)
        return static_cast<double>(s->duration) * av_q2d(s->time_base);
    return file_->duration > 0 ? static_cast<double>(file_->duration) / AV_TIME_BASE : 0.0;
}

void AudioStream::Seek(double seconds)
{
    const AVStream* s = file_->streams[stream_];
    // Rounded down, so that the target is not after the time asked for: 2.0305 s in a time base of
    // 1/1000 gives 2030.
    const int64_t ts = static_cast<int64_t>(std::floor(seconds / av_q2d(s->time_base)));
    // With ts as the upper limit the file lands at or before the target; Convert drops the surplus
    // through skipUntil_.
    if (avformat_seek_file(file_.get(), stream_, INT64_MIN, ts, ts, 0) < 0)
        av_seek_frame(file_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD);
    // A read that failed is tried again from here, as for the pictures.
    if (file_->pb)
        file_->pb->error = 0;
    // Drops frames from the old position, and lets a decoder that was drained at the end take
    // packets again.
    avcodec_flush_buffers(codec_.get());
    // With no resampler and a negative next_, the next frame makes Convert start afresh and take
    // its time from that frame.
    resampler_.reset();
    next_ = -1;
    skipUntil_ = seconds;
    draining_ = false;
    flushed_ = false;
}

bool AudioStream::Decode()
{
    for (;;) {
        // Asked before reading on, since one packet can give several frames or none.
        const int rc = avcodec_receive_frame(codec_.get(), frame_.get());
        if (rc == 0)
            return true;
        if (rc == AVERROR_EOF || draining_)
            return false;
        const int read = av_read_frame(file_.get(), packet_.get());
        if (read < 0) {
            // The end of the file is not a failure; a disk that fails to read is.
            if (file_->pb && file_->pb->error < 0 && file_->pb->error != AVERROR_EOF)
                throw Error("Cannot read video file " + name_ + ": " + AvErrorText(file_->pb->error));
            // A null packet tells the decoder that no more input comes; the loop then collects the
            // frames it still holds.
            avcodec_send_packet(codec_.get(), nullptr);
            draining_ = true;
            continue;
        }
        // Packets without data are left out, as the decoder can take one for the end of the
        // stream.
        if (packet_->stream_index == stream_ && packet_->size > 0)
            avcodec_send_packet(codec_.get(), packet_.get());  // a damaged packet is skipped
        av_packet_unref(packet_.get());
    }
}

bool AudioStream::Read(SoundBlock& block)
{
    block.bytes.clear();
    // A frame can leave the block empty, when the resampler holds its samples back or all of them
    // lie before the time sought.
    while (block.bytes.empty()) {
        if (Decode()) {
            Convert(frame_.get(), block);
            av_frame_unref(frame_.get());
        } else if (resampler_ && !flushed_) {
            // Set before converting, so that an empty remainder ends the loop instead of coming
            // back here.
            flushed_ = true;
            Convert(nullptr, block);  // what the resampler held back
        } else {
            return false;
        }
    }
    return true;
}

void AudioStream::StartResampler(const AVFrame& frame)
{
    resampler_.reset();
    av_channel_layout_uninit(&input_.layout);
    input_.format = -1;
    input_.rate = 0;
    AVChannelLayout out;
    av_channel_layout_default(&out, format_.channels);
    AVChannelLayout in;
    // A layout without an order gives only a number of channels, so the default layout for that
    // number stands in for it.
    if (frame.ch_layout.nb_channels > 0 && frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&in, &frame.ch_layout);
    else
        av_channel_layout_default(&in, std::max(1, frame.ch_layout.nb_channels));
    SwrContext* made = nullptr;
    const int rc = swr_alloc_set_opts2(&made, &out, format_.sample, format_.rate, &in,
                                       static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    resampler_.reset(made);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (rc < 0 || !resampler_ || swr_init(resampler_.get()) < 0 ||
        av_channel_layout_copy(&input_.layout, &frame.ch_layout) < 0) {
        resampler_.reset();
        throw Error("Cannot read video file " + name_ + ": its sound cannot be converted");
    }
    input_.format = frame.format;
    input_.rate = frame.sample_rate;
    flushed_ = false;
}

bool AudioStream::TakesAsIs(const AVFrame& frame) const
{
    return resampler_ && frame.format == input_.format && frame.sample_rate == input_.rate &&
           av_channel_layout_compare(&frame.ch_layout, &input_.layout) == 0;
}

void AudioStream::Resample(const AVFrame* frame, SoundBlock& block)
{
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper limit that includes samples held back from earlier frames; the block is cut to what
    // really came out.
    const int capacity = swr_get_out_samples(resampler_.get(), inSamples);
    if (capacity <= 0)
        return;
    // When the old resampler's remainder is already in the block, its start has to stay.
    if (block.bytes.empty())
        block.start = next_;
    const size_t had = block.bytes.size();
    block.bytes.resize(had + static_cast<size_t>(capacity) * frameBytes_);
    uint8_t* out[1] = {block.bytes.data() + had};
    const int made = swr_convert(resampler_.get(), out, capacity,
                                 frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (made < 0)
        throw Error("Cannot read video file " + name_ + ": its sound cannot be converted");
    block.bytes.resize(had + static_cast<size_t>(made) * frameBytes_);
    // The clock runs on samples given out: 1024 at 48000 Hz move it by about 0.0213 s.
    next_ += static_cast<double>(made) / format_.rate;
}

void AudioStream::Convert(const AVFrame* frame, SoundBlock& block)
{
    if (frame) {
        const int64_t ts = frame->best_effort_timestamp;
        // A frame without a timestamp is taken to follow the one before; if it is the first, the
        // time becomes 0 below.
        const double start =
            ts == AV_NOPTS_VALUE ? next_ : static_cast<double>(ts) * av_q2d(file_->streams[stream_]->time_base);
        // With next_ at 5.00, a frame stamped 5.06 simply carries on, so small jitter does not
        // break up the sound; one stamped 5.20 starts a new resampler at 5.20.
        if (!resampler_ || next_ < 0 || std::abs(start - next_) > kGapSeconds) {
            StartResampler(*frame);  // the first frame, or one after a gap: its own time counts
            next_ = std::max(0.0, start);
        } else if (!TakesAsIs(*frame)) {
            // The sound changes its channels, sample format or rate without a gap, as broadcasts
            // do around adverts: a resampler reads only the sound it was made for. What the old
            // one holds back goes out first, and the new one goes on from where it ended.
            Resample(nullptr, block);
            StartResampler(*frame);
        }
    }
    Resample(frame, block);
    // After a seek, what comes before the time asked for is dropped.
    const auto made = static_cast<int64_t>(block.bytes.size() / frameBytes_);
    if (skipUntil_ > block.start && made > 0) {
        // Seeking to 10 s with a block of 1024 instants from 9.98 s at 48000 Hz drops 960 and
        // keeps 64, and the start becomes 10 s. When the whole block goes, skipUntil_ stays set
        // for the next one.
        const int64_t skip = std::min<int64_t>(made, std::llround((skipUntil_ - block.start) * format_.rate));
        block.bytes.erase(block.bytes.begin(), block.bytes.begin() + static_cast<long>(skip * frameBytes_));
        block.start += static_cast<double>(skip) / format_.rate;
        if (skip < made)
            skipUntil_ = 0;
    }
}

}  // namespace cuemender::media
