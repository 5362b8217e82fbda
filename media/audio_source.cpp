#include "media/audio_source.h"

#include "common/error.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace cuemender::media {

AudioSource::AudioSource(const std::string& path, const std::string& shownName, const QAudioFormat& output)
    : format_(OpenFormat(path, shownName)), packet_(AllocPacket()), frame_(AllocFrame()), output_(output)
{
    stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0)
        throw Error(OpenFailure(shownName, "no sound"));
    KeepOnlyStream(format_.get(), stream_);
    codec_ = OpenDecoder(format_->streams[stream_], 1, shownName);
}

AudioSource::~AudioSource() = default;

void AudioSource::Seek(double seconds)
{
    const AVStream* s = format_->streams[stream_];
    const int64_t ts = static_cast<int64_t>(std::floor(seconds / av_q2d(s->time_base)));
    if (avformat_seek_file(format_.get(), stream_, INT64_MIN, ts, ts, 0) < 0)
        av_seek_frame(format_.get(), stream_, ts, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_.get());
    resampler_.reset();
    skipUntil_ = seconds;
    draining_ = false;
    finished_ = false;
}

QByteArray AudioSource::Read()
{
    while (!finished_) {
        const int rc = avcodec_receive_frame(codec_.get(), frame_.get());
        if (rc == 0) {
            QByteArray pcm = Convert(*frame_);
            av_frame_unref(frame_.get());
            if (!pcm.isEmpty())
                return pcm;
            continue;
        }
        if (rc == AVERROR_EOF || draining_) {
            finished_ = true;
            break;
        }
        if (av_read_frame(format_.get(), packet_.get()) < 0) {
            avcodec_send_packet(codec_.get(), nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index == stream_)
            avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
    return {};
}

QByteArray AudioSource::Convert(const AVFrame& frame)
{
    const int rate = output_.sampleRate();
    const int channels = output_.channelCount();
    if (!resampler_) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, channels);
        AVChannelLayout inLayout;
        if (frame.ch_layout.nb_channels > 0)
            av_channel_layout_copy(&inLayout, &frame.ch_layout);
        else
            av_channel_layout_default(&inLayout, codec_->ch_layout.nb_channels > 0 ? codec_->ch_layout.nb_channels : 2);
        SwrContext* made = nullptr;
        swr_alloc_set_opts2(&made, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        resampler_.reset(made);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        if (!resampler_ || swr_init(resampler_.get()) < 0) {
            resampler_.reset();
            finished_ = true;
            return {};
        }
    }
    const int capacity = swr_get_out_samples(resampler_.get(), frame.nb_samples);
    QByteArray pcm(capacity * channels * 2, Qt::Uninitialized);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
    const int samples = swr_convert(resampler_.get(), out, capacity, const_cast<const uint8_t**>(frame.extended_data),
                                    frame.nb_samples);
    if (samples <= 0)
        return {};
    pcm.truncate(samples * channels * 2);
    // After a seek, drop what comes before the time asked for.
    const int64_t ts = frame.best_effort_timestamp;
    if (skipUntil_ > 0 && ts != AV_NOPTS_VALUE) {
        const double start = ts * av_q2d(format_->streams[stream_]->time_base);
        const int skip = std::clamp(static_cast<int>(std::lround((skipUntil_ - start) * rate)), 0, samples);
        pcm.remove(0, skip * channels * 2);
        if (skip < samples)
            skipUntil_ = 0;
    }
    return pcm;
}

}  // namespace cuemender::media
