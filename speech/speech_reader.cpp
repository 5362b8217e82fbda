// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech_reader.h"

#include "common/error.h"

#include <algorithm>

namespace cuemender {

namespace {

// A block starting this far before the end of the one before it is a clock starting again; less
// is the overlap decoders leave at a seek or a packet boundary.
constexpr double kFallBack = 0.5;

}  // namespace

double ContinuingClock::Place(double fileStart, double seconds)
{
    if (!started_) {
        started_ = true;
        origin_ = fileStart;
        end_ = fileStart;
    }
    double start = fileStart + shift_;
    if (start < end_ - kFallBack) {
        shift_ += end_ - start;
        start = end_;
    }
    end_ = std::max(end_, start + seconds);
    return start;
}

std::optional<SpeechTrack> ReadSpeechOfFile(const std::string& path,
                                            const std::function<bool(double fraction)>& progress,
                                            const std::function<void(const media::AudioBlock&)>& onBlock)
{
    media::AnalysisAudio audio(path, kSpeechSampleRate, 1);
    const double duration = audio.DurationSeconds();
    VoiceActivityDetector detector;
    ContinuingClock clock;
    media::AudioBlock block;
    while (audio.Read(block)) {
        const double seconds = static_cast<double>(block.samples.size()) / kSpeechSampleRate;
        block.start = clock.Place(block.start, seconds);
        detector.Feed(block.start - clock.Origin(), std::span<const float>(block.samples));
        if (onBlock)
            onBlock(block);
        const double fraction = duration > 0 ? std::clamp(detector.Position() / duration, 0.0, 1.0) : 0.0;
        if (progress && !progress(fraction))
            return std::nullopt;
    }
    SpeechTrack track = detector.Finish();
    track.origin = clock.Origin();
    return track;
}

bool HasSound(const std::string& path)
{
    try {
        media::AnalysisAudio audio(path, kSpeechSampleRate, 1);
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace cuemender
