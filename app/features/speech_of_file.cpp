// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/speech_of_file.h"

#include "common/error.h"

#include <utility>

namespace cuemender {

namespace {

// The analysis reader's blocks as the speech reader takes them.
class AnalysisSpeechSource final : public SpeechSource {
public:
    explicit AnalysisSpeechSource(media::AnalysisAudio& audio) : audio_(audio) {}

    // One block per call. False ends the reading, and a read error passes through as the exception
    // it is.
    bool Next(SpeechBlock& block) override
    {
        if (!audio_.Read(read_))
            return false;
        block.start = read_.start;
        block.samples = std::move(read_.samples);
        // A moved-from vector holds unspecified contents, so it is emptied before the next Read
        // gets the block again.
        read_.samples = {};
        return true;
    }

    double DurationSeconds() const override { return audio_.DurationSeconds(); }

private:
    media::AnalysisAudio& audio_;
    media::AudioBlock read_;
};

}  // namespace

std::optional<SpeechTrack> ReadSpeechOfFile(const std::string& path,
                                            const std::function<bool(double fraction)>& progress,
                                            const std::function<void(const SpeechBlock&)>& onBlock)
{
    // The reader lives only for this call and is closed on return or on a throw.
    media::AnalysisAudio audio(path, kSpeechSampleRate, 1);
    return ReadSpeech(audio, progress, onBlock);
}

std::optional<SpeechTrack> ReadSpeech(media::AnalysisAudio& audio, const std::function<bool(double fraction)>& progress,
                                      const std::function<void(const SpeechBlock&)>& onBlock)
{
    AnalysisSpeechSource source(audio);
    // The argument is a SpeechSource here, so this calls the speech reader's overload and not this
    // function again.
    return ReadSpeech(source, progress, onBlock);
}

bool HasSound(const std::string& path)
{
    // Opening is the whole test, with no block read. Only Error means no; other exceptions go to
    // the caller.
    try {
        media::AnalysisAudio audio(path, kSpeechSampleRate, 1);
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace cuemender
