// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of the open video, read once in the background after the video opens: its envelope
// (for the sound strip) and its speech (for the suggested sync points, and graded for the strip)
// come from the same pass.
// Closing the video cancels the pass; a step never waits for it.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "speech/voice_activity.h"
#include "toolkit/background_work.h"

#include <QObject>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace cuemender {

class SoundEnvelope;

class VideoSound : public WindowFeature {
public:
    explicit VideoSound(const WindowParts& window);
    ~VideoSound() override;

    bool HasSound() const { return hasSound_; }  // the open video has a sound track
    // The envelope read so far (it grows while the pass runs); null without sound.
    std::shared_ptr<const SoundEnvelope> Envelope() const { return envelope_; }
    // The speech, once the pass has read the whole track.
    const std::optional<SpeechTrack>& Speech() const { return speech_; }
    // How clearly each step of Speech() is speech, against the sound's average (SpeechStrength);
    // empty until the speech is read.
    const std::vector<float>& Strength() const { return strength_; }

    // The speech, waiting for the pass with a progress box if need be; nullopt when the user
    // cancelled the wait (the pass goes on). Throws the pass's error.
    std::optional<SpeechTrack> WaitForSpeech();

    // Called on the window's thread when the pass has read the whole track, until the
    // connection goes.
    [[nodiscard]] Connection OnSpeechRead(std::function<void()> listener) const;

private:
    void VideoOpened() override;
    void VideoClosed() override { Stop(); }
    void Start(const QString& path);
    void Stop();
    void Finished();  // on the window's thread

    WindowParts window_;
    QString path_;
    bool hasSound_ = false;
    std::shared_ptr<SoundEnvelope> envelope_;
    std::optional<SpeechTrack> speech_;
    std::vector<float> strength_;
    // What the pass reads: the speech of the whole track and its strength.
    struct Read {
        SpeechTrack speech;
        std::vector<float> strength;
    };
    // The pass: what it read, or nothing when it was stopped.
    std::shared_ptr<BackgroundTask<std::optional<Read>>> pass_;
    mutable std::list<std::pair<int, std::function<void()>>> speechListeners_;
    mutable int nextListener_ = 0;
    Connection events_;
};

}  // namespace cuemender
