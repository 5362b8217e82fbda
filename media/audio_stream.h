// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of a file, decoded and converted to the sample format, rate and channel count its
// reader wants, from any time on. The one reader of sound, for playback and for analysis alike:
// both open, seek and read it the same way, and a read error is an error for both.

#include "media/byte_source.h"
#include "media/ffmpeg_util.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cuemender::media {

struct SoundFormat {
    int rate = 0;
    int channels = 0;
    AVSampleFormat sample = AV_SAMPLE_FMT_FLT;  // an interleaved format
};

struct SoundBlock {
    double start = 0;            // seconds on the file's clock of the first sample
    std::vector<uint8_t> bytes;  // interleaved samples, FrameBytes() for each instant
};

class AudioStream {
public:
    // Opens the file's first sound stream. Throws Error(OpenFailure(shownName, ...)) when it
    // cannot be opened, holds no sound, or no sound can be given in `format`.
    AudioStream(const std::string& path, const std::string& shownName, const SoundFormat& format);
    // The same for a file read through `source`.
    AudioStream(std::unique_ptr<ByteSource> source, const std::string& shownName, const SoundFormat& format);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const SoundFormat& Format() const { return format_; }
    int FrameBytes() const { return frameBytes_; }  // bytes of one instant, all channels
    double DurationSeconds() const;                 // 0 when unknown
    // The next block starts at `seconds` (or where the sound starts, when that is later).
    void Seek(double seconds);
    // The next samples; false at the end of the sound. Throws Error("Cannot read video file
    // NAME: ...") when the file cannot be read or its sound cannot be converted.
    bool Read(SoundBlock& block);

private:
    void Open(const std::string& shownName);
    bool Decode();  // the next decoded frame into frame_; false at the end
    void Convert(const AVFrame* frame, SoundBlock& block);
    void StartResampler(const AVFrame& frame);
    bool TakesAsIs(const AVFrame& frame) const;              // the resampler was made for the frame's sound
    void Resample(const AVFrame* frame, SoundBlock& block);  // appends; nullptr: what is held back

    std::string name_;
    SoundFormat format_;
    int frameBytes_ = 0;
    std::unique_ptr<ByteSource> source_;  // when not read by path; outlives io_
    IoPtr io_;                            // outlives format
    FormatPtr file_;
    CodecPtr codec_;
    PacketPtr packet_;
    FramePtr frame_;
    ResamplerPtr resampler_;
    struct {
        AVChannelLayout layout{};
        int format = -1;
        int rate = 0;
    } input_;  // the sound the resampler was made for
    int stream_ = -1;
    double next_ = -1;      // start of the next sample out of the resampler; -1: from the next frame
    double skipUntil_ = 0;  // after a seek, samples before it are dropped
    bool draining_ = false;
    bool flushed_ = false;  // the resampler has given what it held back
};

}  // namespace cuemender::media
