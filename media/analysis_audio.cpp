#include "media/analysis_audio.h"

#include "common/error.h"

#include <algorithm>
#include <cmath>

namespace cuemender::media {

namespace {
// A frame that starts this far from where the samples before it end marks a gap in the sound.
constexpr double kGapSeconds = 0.1;
}  // namespace

AnalysisAudio::AnalysisAudio(const std::string& path, int sampleRate, int channels)
    : name_(path),
      format_(OpenFormat(path, path)),
      packet_(AllocPacket()),
      frame_(AllocFrame()),
      rate_(sampleRate),
      channels_(channels)
{
    if (sampleRate <= 0 || channels <= 0)
        throw Error(OpenFailure(path, "no sound can be given at that rate"));
    stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0)
        throw Error(OpenFailure(path, "it holds no sound"));
    KeepOnlyStream(format_.get(), stream_);
    codec_ = OpenDecoder(format_->streams[stream_], 1, path);
}

AnalysisAudio::~AnalysisAudio() = default;

double AnalysisAudio::DurationSeconds() const
{
    const AVStream* s = format_->streams[stream_];
    if (s->duration > 0 && s->duration != AV_NOPTS_VALUE)
        return static_cast<double>(s->duration) * av_q2d(s->time_base);
    return format_->duration > 0 ? static_cast<double>(format_->duration) / AV_TIME_BASE : 0.0;
}

void AnalysisAudio::Seek(double seconds)
{
    const AVStream* s = format_->streams[stream_];
    const int64_t ts = static_cast<int64_t>(std::floor(seconds / av_q2d(s->time_base)));
    if (avformat_seek_file(format_.get(), stream_, INT64_MIN, ts, ts, 0) < 0)
        av_seek_frame(format_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_.get());
    resampler_.reset();
    next_ = -1;
    skipUntil_ = seconds;
    draining_ = false;
    flushed_ = false;
}

bool AnalysisAudio::Decode()
{
    for (;;) {
        const int rc = avcodec_receive_frame(codec_.get(), frame_.get());
        if (rc == 0)
            return true;
        if (rc == AVERROR_EOF || draining_)
            return false;
        const int read = av_read_frame(format_.get(), packet_.get());
        if (read < 0) {
            if (format_->pb && format_->pb->error < 0 && format_->pb->error != AVERROR_EOF)
                throw Error("Cannot read video file " + name_ + ": " + AvErrorText(format_->pb->error));
            avcodec_send_packet(codec_.get(), nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index == stream_ && packet_->size > 0)
            avcodec_send_packet(codec_.get(), packet_.get());  // a damaged packet is skipped
        av_packet_unref(packet_.get());
    }
}

bool AnalysisAudio::Read(AudioBlock& block)
{
    block.samples.clear();
    while (block.samples.empty()) {
        if (Decode()) {
            Convert(frame_.get(), block);
            av_frame_unref(frame_.get());
        } else if (resampler_ && !flushed_) {
            flushed_ = true;
            Convert(nullptr, block);  // what the resampler held back
        } else {
            return false;
        }
    }
    return true;
}

void AnalysisAudio::StartResampler(const AVFrame& frame)
{
    AVChannelLayout out;
    av_channel_layout_default(&out, channels_);
    AVChannelLayout in;
    if (frame.ch_layout.nb_channels > 0 && frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_copy(&in, &frame.ch_layout);
    else
        av_channel_layout_default(&in, std::max(1, frame.ch_layout.nb_channels));
    SwrContext* made = nullptr;
    const int rc = swr_alloc_set_opts2(&made, &out, AV_SAMPLE_FMT_FLT, rate_, &in,
                                       static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    resampler_.reset(made);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (rc < 0 || !resampler_ || swr_init(resampler_.get()) < 0) {
        resampler_.reset();
        throw Error("Cannot read video file " + name_ + ": its sound cannot be converted");
    }
    flushed_ = false;
}

void AnalysisAudio::Convert(const AVFrame* frame, AudioBlock& block)
{
    if (frame) {
        const int64_t ts = frame->best_effort_timestamp;
        const double start =
            ts == AV_NOPTS_VALUE ? next_ : static_cast<double>(ts) * av_q2d(format_->streams[stream_]->time_base);
        if (!resampler_ || next_ < 0 || std::abs(start - next_) > kGapSeconds) {
            StartResampler(*frame);  // the first frame, or one after a gap: its own time counts
            next_ = std::max(0.0, start);
        }
    }
    const int inSamples = frame ? frame->nb_samples : 0;
    const int capacity = swr_get_out_samples(resampler_.get(), inSamples);
    if (capacity <= 0)
        return;
    block.samples.resize(static_cast<size_t>(capacity) * channels_);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(block.samples.data())};
    const int made = swr_convert(resampler_.get(), out, capacity,
                                 frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inSamples);
    if (made < 0)
        throw Error("Cannot read video file " + name_ + ": its sound cannot be converted");
    block.samples.resize(static_cast<size_t>(made) * channels_);
    block.start = next_;
    next_ += static_cast<double>(made) / rate_;
    // After a seek, what comes before the time asked for is dropped.
    if (skipUntil_ > block.start && made > 0) {
        const int skip = std::min<int>(made, static_cast<int>(std::lround((skipUntil_ - block.start) * rate_)));
        block.samples.erase(block.samples.begin(), block.samples.begin() + static_cast<long>(skip) * channels_);
        block.start += static_cast<double>(skip) / rate_;
        if (skip < made)
            skipUntil_ = 0;
    }
}

}  // namespace cuemender::media
