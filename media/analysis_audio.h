#pragma once
// The sound of a file for analysis, apart from playback: float samples at the rate and channel
// count the caller chooses, in blocks that carry their start time on the file's clock, from any
// position on.

#include "media/ffmpeg_util.h"

#include <string>
#include <vector>

namespace cuemender::media {

struct AudioBlock {
    double start = 0;            // seconds on the file's clock of samples[0]
    std::vector<float> samples;  // interleaved, `channels` values per sample frame, -1..1
};

class AnalysisAudio {
public:
    // Opens the file's first audio stream, resampled to `sampleRate` and `channels`.
    // Throws Error("Cannot open video file NAME: ...") when there is no sound.
    AnalysisAudio(const std::string& path, int sampleRate, int channels);
    ~AnalysisAudio();
    AnalysisAudio(const AnalysisAudio&) = delete;
    AnalysisAudio& operator=(const AnalysisAudio&) = delete;

    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }
    double DurationSeconds() const;  // 0 when unknown
    // The next block starts at `seconds` (or where the sound starts, when that is later).
    void Seek(double seconds);
    bool Read(AudioBlock& block);  // false at the end; throws Error on a read error

private:
    bool Decode();  // the next decoded frame into frame_; false at the end
    void Convert(const AVFrame* frame, AudioBlock& block);
    void StartResampler(const AVFrame& frame);

    std::string name_;
    FormatPtr format_;
    CodecPtr codec_;
    PacketPtr packet_;
    FramePtr frame_;
    ResamplerPtr resampler_;
    int stream_ = -1;
    int rate_;
    int channels_;
    double next_ = -1;      // start of the next sample out of the resampler; -1: from the next frame
    double skipUntil_ = 0;  // after a seek, samples before it are dropped
    bool draining_ = false;
    bool flushed_ = false;  // the resampler has given what it held back
};

}  // namespace cuemender::media
