// SPDX-License-Identifier: GPL-3.0-or-later
#include "resync/suggest_feature.h"

#include "app/background_work.h"
#include "app/main.h"
#include "app/video_sound.h"
#include "common/error.h"
#include "media/media_player.h"
#include "resync/suggest_reason.h"
#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"
#include "subtitle/microdvd.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_display.h"
#include "toolkit/track_bar.h"
#include "toolkit/edit.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

#include <optional>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Suggest Sync Points");

}  // namespace

namespace cuemender {

SuggestFeature::SuggestFeature(TForm1& window) : window_(window)
{
    window.SuggestSyncPoints1 = window.Tools1->addAction(QStringLiteral("Suggest Sync Points"));
    window.SuggestSyncPoints1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    window.SuggestSyncPoints1->setEnabled(false);
    ShowWhy({});
    QObject::connect(window.SuggestSyncPoints1, &QAction::triggered, &context_,
                     [this] { toolkit::Guard([this] { Suggest(); }); });
    window.SubtitleDoc.AddListener(this);
    window.Events.Add(this);
}

SuggestFeature::~SuggestFeature()
{
    window_.Events.Remove(this);
    window_.SubtitleDoc.RemoveListener(this);
}

void SuggestFeature::VideoClosed()
{
    window_.SuggestSyncPoints1->setEnabled(false);  // until a video with sound is open
    ShowWhy({window_.SubtitleDoc.LineCount() > 0, false, false});
}

void SuggestFeature::ShowWhy(const SuggestNeeds& needs)
{
    // The tooltip says why the command is greyed; SuggestKey shows it when the key is pressed.
    window_.SuggestSyncPoints1->setToolTip(QString::fromStdString(SuggestUnavailableReason(needs)));
}

void SuggestFeature::CommandChanged()
{
    MediaPlayer* player = window_.VideoPlayer;
    const bool videoOpen = window_.VideoChosen() && player->Mode() != MediaMode::NotReady;
    const VideoSound* sound = window_.Feature<VideoSound>();
    window_.SuggestSyncPoints1->setEnabled(window_.SubtitleDoc.LineCount() > 0 && videoOpen && sound != nullptr &&
                                           sound->HasSound());
    ShowWhy({window_.SubtitleDoc.LineCount() > 0, videoOpen, sound != nullptr && sound->HasSound()});
}

void SuggestFeature::Suggest()
{
    CommandChanged();
    if (!window_.SuggestSyncPoints1->isEnabled())
        return;
    // The speech of the whole track, read once for the open video.
    const std::optional<SpeechTrack> track = window_.Feature<VideoSound>()->WaitForSpeech();
    if (!track)
        return;  // cancelled: nothing changes

    // The frames on the clock of the sound: a file's clock need not start at 0 (MPEG-TS).
    MediaPlayer* player = window_.VideoPlayer;
    const int32_t frames = player->Length();
    const double origin = player->FirstFrameSeconds();
    std::vector<double> frameTimes(static_cast<size_t>(std::max(frames, 0)));
    for (int32_t i = 0; i < frames; ++i)
        frameTimes[static_cast<size_t>(i)] = origin + player->FrameTime(i);
    const std::optional<SyncSuggestion> fitted = RunInBackground(
        player->FileName(), QStringLiteral("Fitting the lines"),
        [lines = window_.SubtitleDoc.Text().lines, &track = *track, &frameTimes](const WorkProgress& progress) {
            return SuggestSyncPoints(lines, track, frameTimes, progress);
        });
    if (!fitted || fitted->cancelled)
        return;  // cancelled: nothing changes
    const SyncSuggestion& suggestion = *fitted;

    if (suggestion.found) {
        TForm1& w = window_;
        w.FirstPointLine = suggestion.first.line;
        w.FirstPointFrame = suggestion.first.frame;
        w.LastPointLine = suggestion.last.line;
        w.LastPointFrame = suggestion.last.frame;
        w.Events.PointsChanged();
        if (!w.FirstPoint->isEnabled())
            w.SwitchPoint();  // back to the first point, which shows its line and frame
        w.CurrentLine = w.FirstPointLine;
        w.SelectSubtitleLine(w.FirstPointLine);
        w.SubtitleEditSelectionChange();
        // The video loop follows the field to the frame.
        w.FirstWantFrame->SetText(QString::fromStdString(FormatFrameNumber(w.FirstPointFrame)));
    }
    if (!suggestion.found && suggestion.cutSeconds && window_.VideoTrackBar->isEnabled()) {
        // "Check there": the video shows where the cut may begin, as a click on the position bar
        // would (the wanted frame follows; no point is stored).
        window_.VideoTrackBar->SetPosition(player->FrameAtTime(*suggestion.cutSeconds));
    }
    toolkit::ShowMessageBox(kTitle, QString::fromStdString(DescribeSuggestion(suggestion)));
}

}  // namespace cuemender
