// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/sound_strip_feature.h"

#include "app/features/video_sound.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "media/media_player.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/error_display.h"
#include "toolkit/track_bar.h"
#include "video/sound_player_clock.h"
#include "video/sound_strip.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>

#include <optional>

namespace cuemender {

SoundStripFeature::SoundStripFeature(const WindowParts& window, const VideoSound& sound)
    : window_(window), sound_(sound), strip_(new SoundStrip(window.Window->centralWidget()))
{
    strip_->SetLines({[&document = window.SubtitleDoc] { return document.LineCount(); },
                      [&document = window.SubtitleDoc](int32_t i) { return std::string_view(document.Line(i)); }});
    // As a click on the position bar: the window's handler steps the video there and the wanted
    // frame field follows.
    strip_->OnSeek = [this](int32_t frame) {
        toolkit::Guard([&] {
            if (window_.Commands.VideoChosen() && window_.VideoTrackBar->isEnabled())
                window_.VideoTrackBar->SetPosition(frame);
        });
    };

    // At the top of the View menu, after the overlay's switches; on at every start.
    show_ = new QAction(QCoreApplication::translate("SoundStripFeature", "Show S&ound"), window.View1);
    show_->setCheckable(true);
    show_->setChecked(true);
    const QList<QAction*> items = window.View1->actions();
    QAction* before = nullptr;
    for (QAction* item : items) {
        if (item->isSeparator()) {
            before = item;
            break;
        }
    }
    window.View1->insertAction(before, show_);
    QObject::connect(show_, &QAction::toggled, &context_, [this](bool on) { toolkit::Guard([&] { Shown(on); }); });

    speechRead_ = sound.OnSpeechRead([this] { SpeechRead(); });
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

SoundStripFeature::~SoundStripFeature() = default;

void SoundStripFeature::Shown(bool on)
{
    strip_->setVisible(on);
    window_.Commands.LayoutControls();
    window_.Commands.FormResize();  // the picture fits the video box again
}

void SoundStripFeature::LayingOut(QRect& videoBox, const QSize& client)
{
    if (!show_->isChecked())
        return;
    // The strip's room comes off the bottom of the video box; it spans the whole window.
    const int height = SoundStrip::kHeight;
    videoBox.setHeight(std::max(videoBox.height() - height - kGap, 0));
    strip_->setGeometry(0, videoBox.bottom() + 1 + kGap, client.width(), height);
    strip_->show();
}

void SoundStripFeature::VideoOpened()
{
    strip_->SetClock(PlayerClock(*window_.VideoPlayer));
    strip_->SetNoSound(!sound_.HasSound());
    strip_->SetEnvelope(sound_.Envelope());
    strip_->ClearSpeech();
    SpeechRead();  // read before, on a second open of the same video
    strip_->SetFrame(window_.VideoPlayer->Position());
    // Points stored on the video before name frames of that video: no mark until stored anew.
    firstMark_.onThisVideo = lastMark_.onThisVideo = false;
    ShowPoints();
}

void SoundStripFeature::VideoClosed()
{
    strip_->SetEnvelope(nullptr);
    strip_->ClearSpeech();
    strip_->SetNoSound(false);
    strip_->SetNoSoundDevice(false);
    strip_->SetClock(FrameClock{});
}

void SoundStripFeature::SpeechRead()
{
    // Graded as the suggestion weighs it: the detector's flags alone call most of a music bed speech.
    if (sound_.Speech())
        strip_->SetSpeechStrength(sound_.Strength(), sound_.Speech()->origin);
}

void SoundStripFeature::PictureShown(QPainter&, const QRect&, int32_t frame)
{
    strip_->SetFrame(frame);
    // SPACE plays without a sound device too, silently: the strip tells why nothing is heard.
    strip_->SetNoSoundDevice(window_.VideoPlayer->NoSoundDevice());
}

void SoundStripFeature::SelectionChanged()
{
    strip_->SetCurrentLine(window_.CurrentLine);
}

void SoundStripFeature::PointsChanged()
{
    firstMark_.Follow(window_.FirstPointLine, window_.FirstPointFrame);
    lastMark_.Follow(window_.LastPointLine, window_.LastPointFrame);
    ShowPoints();
}

void SoundStripFeature::Mark::Follow(int32_t storedLine, int32_t storedFrame)
{
    if (storedLine == line && storedFrame == frame)
        return;
    line = storedLine;
    frame = storedFrame;
    onThisVideo = true;
}

std::optional<int32_t> SoundStripFeature::Mark::Shown() const
{
    // A point is shown once stored: the start state (line 0, frame 0) is none.
    if (!onThisVideo || frame < 0 || (line == 0 && frame == 0))
        return std::nullopt;
    return frame;
}

void SoundStripFeature::ShowPoints()
{
    strip_->SetPoints(firstMark_.Shown(), lastMark_.Shown());
}

void SoundStripFeature::DocumentLoaded()
{
    strip_->LinesChanged();
    strip_->SetCurrentLine(window_.CurrentLine);
}

void SoundStripFeature::LinesChanged()
{
    strip_->LinesChanged();
}

}  // namespace cuemender
