// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of a file for analysis, apart from playback: float samples at the rate and channel
// count the caller chooses, in blocks that carry their start time on the file's clock, from any
// position on. Read through the same reader as playback's sound (see audio_stream.h).

#include "media/audio_stream.h"

#include <memory>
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
    // The same for a file read through `source`, named `shownName` in messages.
    AnalysisAudio(std::unique_ptr<ByteSource> source, const std::string& shownName, int sampleRate, int channels);
    ~AnalysisAudio();
    AnalysisAudio(const AnalysisAudio&) = delete;
    AnalysisAudio& operator=(const AnalysisAudio&) = delete;

    int SampleRate() const { return stream_.Format().rate; }
    int Channels() const { return stream_.Format().channels; }
    double DurationSeconds() const { return stream_.DurationSeconds(); }  // 0 when unknown
    // The next block starts at `seconds` (or where the sound starts, when that is later).
    void Seek(double seconds) { stream_.Seek(seconds); }
    bool Read(AudioBlock& block);  // false at the end; throws Error on a read error

private:
    AudioStream stream_;
    SoundBlock bytes_;
};

}  // namespace cuemender::media
