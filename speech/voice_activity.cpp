// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/voice_activity.h"

#include "common/error.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace cuemender {

namespace {

constexpr int kChunkSamples = kSpeechSampleRate / 100;  // 10 ms, what the processing takes
constexpr float kSilentLevel = -100;                    // dB
// Samples of the longest track kept: a timestamp far ahead costs no more than this.
constexpr int64_t kLongestSamples = static_cast<int64_t>(kLongestSpeechTrack) * kSpeechSampleRate;

// Noise added under the sound, about 50 dB below full scale. The detector's noise model learns
// from broadband noise; over a clean tone or music bed with nothing under it, it takes every
// chunk for speech. Film sound always has some; decoded synthetic or studio-clean sound may not.
constexpr int kDitherWidth = 256;

uint32_t NextRandom(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

int16_t ToSample(float value)
{
    const float scaled = std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(std::lrint(scaled));
}

}  // namespace

VoiceActivityDetector::VoiceActivityDetector()
{
    chunk_.reserve(kChunkSamples);
    Reset();
}

VoiceActivityDetector::~VoiceActivityDetector() = default;

void VoiceActivityDetector::Reset()
{
    // Only the detector is switched on: no filtering, gain or echo work on the sound.
    processing_.reset(webrtc::AudioProcessing::Create());
    if (!processing_)
        throw Error("The voice detector could not be started");
    webrtc::VoiceDetection* voice = processing_->voice_detection();
    // The least likely setting is the detector's most aggressive mode: film sound has music and
    // noise under the dialogue, and missing a quiet word costs the fit less than a false onset.
    if (voice->Enable(true) != webrtc::AudioProcessing::kNoError ||
        voice->set_likelihood(webrtc::VoiceDetection::kLowLikelihood) != webrtc::AudioProcessing::kNoError ||
        voice->set_frame_size_ms(10) != webrtc::AudioProcessing::kNoError)
        throw Error("The voice detector could not be started");
    chunk_.clear();
    meter_ = SpeechBandMeter(kSpeechSampleRate);
    dither_ = 1;
    samples_ = 0;
    track_ = {};
}

double VoiceActivityDetector::Position() const
{
    return static_cast<double>(samples_) / kSpeechSampleRate;
}

void VoiceActivityDetector::SkipTo(int64_t first)
{
    first = std::min(first, kLongestSamples);
    while (samples_ < first && !chunk_.empty())
        Push(0);
    // Whole steps of a hole are silence without asking the detector: a hole of hours costs
    // nothing but its flags.
    while (first - samples_ >= kChunkSamples) {
        track_.voiced.push_back(0);
        track_.level.push_back(kSilentLevel);
        samples_ += kChunkSamples;
    }
    while (samples_ < first)
        Push(0);
}

template <class Sample>
void VoiceActivityDetector::Take(double start, std::span<const Sample> samples)
{
    if (!std::isfinite(start))
        return;
    const auto first = static_cast<int64_t>(
        std::llround(std::clamp(start, -kLongestSpeechTrack, kLongestSpeechTrack) * kSpeechSampleRate));
    SkipTo(first);
    const int64_t end = std::min<int64_t>(first + static_cast<int64_t>(samples.size()), kLongestSamples);
    for (int64_t i = std::max(samples_, first); i < end; ++i) {
        if constexpr (std::is_same_v<Sample, float>)
            Push(ToSample(samples[static_cast<size_t>(i - first)]));
        else
            Push(samples[static_cast<size_t>(i - first)]);
    }
}

void VoiceActivityDetector::Feed(double start, std::span<const float> samples)
{
    Take(start, samples);
}

void VoiceActivityDetector::Feed(double start, std::span<const int16_t> samples)
{
    Take(start, samples);
}

void VoiceActivityDetector::Push(int16_t sample)
{
    meter_.Push(static_cast<float>(sample) / 32768.0f);
    // Triangular noise: the sum of two uniform draws.
    const int noise = static_cast<int>(NextRandom(dither_) % kDitherWidth) +
                      static_cast<int>(NextRandom(dither_) % kDitherWidth) - kDitherWidth;
    chunk_.push_back(static_cast<int16_t>(std::clamp(sample + noise, -32768, 32767)));
    ++samples_;
    if (static_cast<int>(chunk_.size()) == kChunkSamples)
        Detect();
}

void VoiceActivityDetector::Detect()
{
    webrtc::AudioFrame frame;
    frame.UpdateFrame(0, 0, chunk_.data(), chunk_.size(), kSpeechSampleRate, webrtc::AudioFrame::kNormalSpeech,
                      webrtc::AudioFrame::kVadUnknown, 1);
    if (processing_->ProcessStream(&frame) != webrtc::AudioProcessing::kNoError)
        throw Error("The voice detector failed on the sound track");
    track_.voiced.push_back(processing_->voice_detection()->stream_has_voice() ? 1 : 0);
    track_.level.push_back(meter_.TakeLevel());
    chunk_.clear();
}

SpeechTrack VoiceActivityDetector::Finish()
{
    // A last piece shorter than 10 ms gets no flag.
    SpeechTrack result = std::move(track_);
    Reset();
    return result;
}

}  // namespace cuemender
