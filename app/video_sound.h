// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of the open video, read once in the background after the video opens: its envelope
// (for the sound strip) and its speech (for the suggested sync points) come from the same pass.
// Closing the video cancels the pass; a step never waits for it.

#include "app/window_events.h"
#include "speech/voice_activity.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class TForm1;

namespace cuemender {

class SoundEnvelope;

class VideoSound : public WindowFeature {
public:
    explicit VideoSound(TForm1& window);
    ~VideoSound() override;

    bool HasSound() const { return hasSound_; }  // the open video has a sound track
    // The envelope read so far (it grows while the pass runs); null without sound.
    std::shared_ptr<const SoundEnvelope> Envelope() const { return envelope_; }
    // The speech, once the pass has read the whole track.
    const std::optional<SpeechTrack>& Speech() const { return speech_; }

    // The speech, waiting for the pass with a progress box if need be; nullopt when the user
    // cancelled the wait (the pass goes on). Throws the pass's error.
    std::optional<SpeechTrack> WaitForSpeech();

    // Called on the window's thread when the pass has read the whole track.
    void OnSpeechRead(std::function<void()> listener) { speechListeners_.push_back(std::move(listener)); }

private:
    void VideoOpened() override;
    void VideoClosed() override { Stop(); }
    void Start(const QString& path);
    void Stop();
    void Finished();  // on the window's thread

    // What the worker shares with the window's thread.
    struct Pass {
        std::atomic<bool> cancel{false};
        std::atomic<double> done{0};
        std::atomic<bool> finished{false};
        std::optional<SpeechTrack> speech;  // written by the worker before `finished`
        std::exception_ptr error;
    };

    TForm1& window_;
    QString path_;
    bool hasSound_ = false;
    std::shared_ptr<SoundEnvelope> envelope_;
    std::optional<SpeechTrack> speech_;
    std::shared_ptr<Pass> pass_;
    std::thread worker_;
    std::vector<std::function<void()>> speechListeners_;
    QObject context_;
    QTimer poll_;  // while a pass runs
};

}  // namespace cuemender
