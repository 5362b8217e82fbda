// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/suggest_feature.h"

#include "app/features/video_sound.h"
#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "media/media_player.h"
#include "resync/suggest_reason.h"
#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/background_work.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_display.h"
#include "toolkit/track_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <optional>
#include <utility>
#include <vector>

namespace cuemender {

SuggestFeature::SuggestFeature(const WindowParts& window, VideoSound& sound) : window_(window), sound_(sound)
{
    command_ = window.Tools1->addAction(QCoreApplication::translate("SuggestFeature", "Suggest Sync Points"));
    command_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    command_->setEnabled(false);
    ShowWhy({});
    QObject::connect(command_, &QAction::triggered, &context_, [this] { toolkit::Guard([this] { Suggest(); }); });
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

SuggestFeature::~SuggestFeature() = default;

void SuggestFeature::VideoOpened()
{
    Forget();
    CommandChanged();
}

void SuggestFeature::DocumentLoaded()
{
    Forget();
    CommandChanged();
}

void SuggestFeature::Keep(std::optional<SyncSuggestion> suggestion)
{
    if (!suggestion && !suggested_)
        return;
    suggested_ = std::move(suggestion);
    listeners_.Tell([](Listener& listener) { listener.SuggestionChanged(); });
}

void SuggestFeature::VideoClosed()
{
    Forget();
    command_->setEnabled(false);  // until a video with sound is open
    ShowWhy({window_.SubtitleDoc.LineCount() > 0, false, false});
}

void SuggestFeature::ShowWhy(const SuggestNeeds& needs)
{
    // The tooltip says why the command is greyed; SuggestKey shows it when the key is pressed.
    command_->setToolTip(QString::fromStdString(SuggestUnavailableReason(needs)));
}

void SuggestFeature::CommandChanged()
{
    MediaPlayer* player = window_.VideoPlayer;
    const bool videoOpen = window_.Commands.VideoChosen() && player->Mode() != MediaMode::NotReady;
    command_->setEnabled(window_.SubtitleDoc.LineCount() > 0 && videoOpen && sound_.HasSound());
    ShowWhy({window_.SubtitleDoc.LineCount() > 0, videoOpen, sound_.HasSound()});
}

void SuggestFeature::Suggest()
{
    CommandChanged();
    if (!command_->isEnabled())
        return;
    // The speech of the whole track, read once for the open video.
    const std::optional<SpeechTrack> track = sound_.WaitForSpeech();
    if (!track)
        return;  // cancelled: nothing changes

    // The frames on the clock of the sound: a file's clock need not start at 0 (MPEG-TS).
    MediaPlayer* player = window_.VideoPlayer;
    const std::vector<double> frameTimes = player->Timing()->OnFileClock();
    const std::optional<SyncSuggestion> fitted = RunInBackground(
        player->FileName(), QCoreApplication::translate("SuggestFeature", "Fitting the lines"),
        [lines = window_.SubtitleDoc.Text().lines, &track = *track, &frameTimes](const WorkProgress& progress) {
            return SuggestSyncPoints(lines, track, frameTimes, progress);
        });
    if (!fitted || fitted->cancelled)
        return;  // cancelled: nothing changes
    const SyncSuggestion& suggestion = *fitted;
    Keep(suggestion);  // the strip shows where it places the lines

    if (suggestion.found) {
        window_.Commands.ProposePoints(suggestion.first.line, suggestion.first.frame, suggestion.last.line,
                                       suggestion.last.frame);
    }
    if (!suggestion.found && suggestion.cutSeconds && window_.VideoTrackBar->isEnabled()) {
        // "Check there": the video shows where the cut may begin, as a click on the position bar
        // would (the wanted frame follows; no point is stored).
        window_.VideoTrackBar->SetPosition(player->FrameAtTime(*suggestion.cutSeconds));
    }
    toolkit::ShowMessageBox(QCoreApplication::translate("SuggestFeature", "Suggest Sync Points"),
                            QString::fromStdString(DescribeSuggestion(suggestion)));
}

}  // namespace cuemender
