// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/video_sound.h"

#include "app/background_work.h"
#include "app/features/speech_of_file.h"
#include "app/main.h"
#include "common/error.h"
#include "media/media_player.h"
#include "toolkit/error_display.h"
#include "video/sound_envelope.h"


#include <chrono>

namespace cuemender {

VideoSound::VideoSound(TForm1& window) : window_(window)
{
    // The window's thread looks whether the pass is over a few times a second: nothing is sent
    // from the worker to it but the flag.
    poll_.setInterval(100);
    QObject::connect(&poll_, &QTimer::timeout, &context_, [this] {
        if (pass_ && pass_->finished) {
            poll_.stop();
            toolkit::Guard([this] { Finished(); });
        }
    });
    window.Events.Add(this);
}

VideoSound::~VideoSound()
{
    window_.Events.Remove(this);
    Stop();
}

void VideoSound::VideoOpened()
{
    Stop();
    const QString path = window_.VideoPlayer->FileName();
    // Whether there is sound at all is known before the window goes on (opening the track only).
    const std::optional<bool> sound = RunInBackground(
        path, QStringLiteral("Opening video"), [file = path.toStdString()](const WorkProgress&) { return cuemender::HasSound(file); });
    hasSound_ = sound.value_or(false);
    path_ = path;
    if (hasSound_)
        Start(path);
}

void VideoSound::Start(const QString& path)
{
    envelope_ = std::make_shared<SoundEnvelope>();
    pass_ = std::make_shared<Pass>();
    poll_.start();
    worker_ = std::thread([pass = pass_, envelope = envelope_, file = path.toStdString()] {
        try {
            // One pass: the blocks build the envelope as the detector reads them.
            std::optional<SpeechTrack> track = ReadSpeechOfFile(
                file, [&](double fraction) {
                    pass->done = fraction;
                    return !pass->cancel.load();
                },
                [&](const SpeechBlock& block) {
                    envelope->Append(block.start, std::span<const float>(block.samples));
                });
            if (track && !pass->cancel) {
                envelope->MarkComplete();
                pass->speech = std::move(track);
            }
        } catch (...) {
            pass->error = std::current_exception();
        }
        pass->finished = true;  // seen by the window's thread at its next look (poll_)
    });
}

void VideoSound::Stop()
{
    poll_.stop();
    if (pass_)
        pass_->cancel = true;
    if (worker_.joinable())
        worker_.join();
    pass_.reset();
    envelope_.reset();
    speech_.reset();
    hasSound_ = false;
    path_.clear();
}

void VideoSound::Finished()
{
    if (!pass_ || !pass_->speech)
        return;  // cancelled, or failed: WaitForSpeech reports the error
    speech_ = pass_->speech;
    for (const auto& listener : speechListeners_)
        toolkit::Guard(listener);
}

std::optional<SpeechTrack> VideoSound::WaitForSpeech()
{
    if (speech_)
        return speech_;
    if (!pass_)
        return std::nullopt;
    const std::shared_ptr<Pass> pass = pass_;
    if (!pass->finished) {
        const auto box = MakeScanProgressDialog(path_, QStringLiteral("Finding speech"));
        while (!pass->finished) {
            if (!box(pass->done.load()))
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (pass->error)
        std::rethrow_exception(pass->error);
    if (pass == pass_ && pass->speech && !speech_)
        Finished();
    return pass->speech;
}

}  // namespace cuemender
