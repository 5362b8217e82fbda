#pragma once
// The sound of a file, decoded and resampled to the output's format, from any time on.

#include "media/ffmpeg_util.h"

#include <QAudioFormat>
#include <QByteArray>

#include <string>

namespace cuemender::media {

class AudioSource {
public:
    // Throws Error when the file has no sound that can be decoded.
    AudioSource(const std::string& path, const std::string& shownName, const QAudioFormat& output);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // The next samples are those from `seconds` (on the file's clock) on.
    void Seek(double seconds);
    // The next block of samples; empty at the end of the sound.
    QByteArray Read();

private:
    QByteArray Convert(const AVFrame& frame);

    FormatPtr format_;
    CodecPtr codec_;
    PacketPtr packet_;
    FramePtr frame_;
    ResamplerPtr resampler_;
    QAudioFormat output_;
    int stream_ = -1;
    double skipUntil_ = 0;  // seconds: samples before it are dropped after a seek
    bool draining_ = false;
    bool finished_ = false;
};

}  // namespace cuemender::media
