// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/video_sound.h"

#include "app/features/speech_of_file.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "common/error.h"
#include "media/media_player.h"
#include "speech/speech_strength.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/background_work.h"
#include "toolkit/error_display.h"
#include "video/sound_envelope.h"

#include <QCoreApplication>

namespace cuemender {

VideoSound::VideoSound(const WindowParts& window) : window_(window)
{
    events_ = window.Events.Connect(this);
}

VideoSound::~VideoSound()
{
    Stop();
}

void VideoSound::VideoOpened()
{
    Stop();
    const QString path = window_.VideoPlayer->FileName();
    // Whether there is sound at all is known before the window goes on (opening the track only).
    const std::optional<bool> sound =
        RunInBackground(path, QCoreApplication::translate("VideoSound", "Opening video"),
                        [file = path.toStdString()](const WorkProgress&) { return cuemender::HasSound(file); });
    hasSound_ = sound.value_or(false);
    path_ = path;
    if (hasSound_)
        Start(path);
}

void VideoSound::Start(const QString& path)
{
    envelope_ = std::make_shared<SoundEnvelope>();
    // One pass: the blocks build the envelope as the detector reads them.
    pass_ = std::make_shared<BackgroundTask<std::optional<Read>>>(
        [envelope = envelope_, file = path.toStdString()](const WorkProgress& progress) -> std::optional<Read> {
            std::optional<SpeechTrack> track = ReadSpeechOfFile(file, progress, [&](const SpeechBlock& block) {
                envelope->Append(block.start, std::span<const float>(block.samples));
            });
            if (!track)
                return std::nullopt;
            envelope->MarkComplete();
            // Graded here, off the window's thread: a two-hour film has 720,000 steps.
            std::vector<float> strength = SpeechStrength(*track);
            return Read{std::move(*track), std::move(strength)};
        });
    // The window's thread looks whether the pass is over a few times a second: nothing is sent
    // from the worker to it.
    pass_->WhenFinished([this] { toolkit::Guard([this] { Finished(); }); });
}

void VideoSound::Stop()
{
    if (pass_)
        pass_->Cancel();
    pass_.reset();  // waits for the pass (unless a wait for it holds it still); its look stays quiet
    envelope_.reset();
    speech_.reset();
    strength_.clear();
    hasSound_ = false;
    path_.clear();
}

void VideoSound::Finished()
{
    if (!pass_ || pass_->Cancelled() || !pass_->Finished())
        return;
    std::optional<Read> read;
    try {
        read = pass_->Get();
    } catch (...) {
        return;  // WaitForSpeech reports the error
    }
    if (!read || speech_)
        return;
    speech_ = std::move(read->speech);
    strength_ = std::move(read->strength);
    // A copy: a listener may go while the others are told.
    const auto listeners = speechListeners_;
    for (const auto& [id, listener] : listeners)
        toolkit::Guard(listener);
}

Connection VideoSound::OnSpeechRead(std::function<void()> listener) const
{
    const int id = nextListener_++;
    speechListeners_.emplace_back(id, std::move(listener));
    return Connection(
        [this, id] { std::erase_if(speechListeners_, [id](const auto& entry) { return entry.first == id; }); });
}

std::optional<SpeechTrack> VideoSound::WaitForSpeech()
{
    if (speech_)
        return speech_;
    if (!pass_)
        return std::nullopt;
    // Held here: the video may be closed while the box lets events through.
    const auto pass = pass_;
    if (!pass->Wait(path_, QCoreApplication::translate("VideoSound", "Finding speech")))
        return std::nullopt;                        // the pass goes on
    const std::optional<Read>& read = pass->Get();  // throws the pass's error
    if (pass == pass_)
        Finished();
    if (!read)
        return std::nullopt;
    return read->speech;
}

}  // namespace cuemender
