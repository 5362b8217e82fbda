// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds speech in a sound track with the WebRTC voice-activity detector. The track arrives in
// blocks of mono samples at 16 kHz, each with its start time, as an audio source delivers them;
// the result is one speech/no-speech flag per 10 ms.

#include "speech/speech_band.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace webrtc {
class AudioProcessing;
}

namespace cuemender {

inline constexpr int kSpeechSampleRate = 16000;
inline constexpr double kSpeechStep = 0.01;  // seconds per flag
// The longest track kept, holes included (as the sound strip's): sound past it has no flags.
inline constexpr double kLongestSpeechTrack = 48 * 3600.0;

// Speech flags of a whole track, flag i covering origin + [i, i + 1) * kSpeechStep seconds.
struct SpeechTrack {
    std::vector<uint8_t> voiced;
    std::vector<float> level;  // dB of the speech band in each step (empty, or as many as flags)
    double origin = 0;         // seconds on the file's clock where the sound starts

    double Duration() const { return static_cast<double>(voiced.size()) * kSpeechStep; }
};

class VoiceActivityDetector {
public:
    VoiceActivityDetector();
    ~VoiceActivityDetector();
    VoiceActivityDetector(const VoiceActivityDetector&) = delete;
    VoiceActivityDetector& operator=(const VoiceActivityDetector&) = delete;

    // Mono samples in -1..1 starting `start` seconds into the track. A block that begins after
    // the end of the previous one leaves silence in between; samples before that end (a block
    // overlapping what was read) are skipped, and so is everything past kLongestSpeechTrack.
    void Feed(double start, std::span<const float> samples);
    void Feed(double start, std::span<const int16_t> samples);

    // Seconds of sound taken so far.
    double Position() const;

    // The flags of everything fed; the detector starts over afterwards.
    SpeechTrack Finish();

private:
    void Push(int16_t sample);
    void Detect();
    template <class Sample>
    void Take(double start, std::span<const Sample> samples);
    void SkipTo(int64_t first);  // silence up to sample `first`
    void Reset();

    std::unique_ptr<webrtc::AudioProcessing> processing_;
    std::vector<int16_t> chunk_;
    SpeechBandMeter meter_{kSpeechSampleRate};
    uint32_t dither_ = 1;
    int64_t samples_ = 0;  // samples taken since the start of the track
    SpeechTrack track_;
};

// Reads a whole audio source into speech flags. `source.Read(block)` fills block.start (seconds)
// and block.samples (mono, 16 kHz, -1..1) and returns false at the end; `progress(seconds)` is
// called after every block and returns false to stop, in which case the result is empty.
template <class Block, class Source, class Progress>
SpeechTrack DetectSpeech(Source& source, Progress&& progress)
{
    VoiceActivityDetector detector;
    Block block;
    while (source.Read(block)) {
        detector.Feed(block.start, std::span<const float>(block.samples));
        if (!progress(detector.Position()))
            return {};
    }
    return detector.Finish();
}

}  // namespace cuemender
