// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/suggest_feature.h"

#include "app/features/points_feature.h"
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

SuggestFeature::SuggestFeature(const WindowParts& window, VideoSound& sound, PointsFeature& points)
    : window_(window), sound_(sound), points_(points)
{
    // First in the Tools menu, above the added points' items.
    command_ = new QAction(QCoreApplication::translate("SuggestFeature", "Suggest Sync Points"), window.Tools1);
    const QList<QAction*> tools = window.Tools1->actions();
    window.Tools1->insertAction(tools.isEmpty() ? nullptr : tools.front(), command_);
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

    const std::vector<SuggestedPoint>& proposed = suggestion.points;
    if (suggestion.found) {
        window_.Commands.ProposePoints(suggestion.first.line, suggestion.first.frame, suggestion.last.line,
                                       suggestion.last.frame);
    } else if (proposed.size() >= 2) {
        // A film with cuts: the first and the last of the points as the two, the ones between
        // added, so that the conversion ENTER confirms goes through all of them.
        std::vector<LinePoint> between;
        for (size_t i = 1; i + 1 < proposed.size(); ++i)
            between.push_back({proposed[i].line, proposed[i].frame});
        points_.SetAdded(between);
        window_.Commands.ProposePoints(proposed.front().line, proposed.front().frame, proposed.back().line,
                                       proposed.back().frame);
    }
    if (!suggestion.found && proposed.empty() && suggestion.cutSeconds && window_.VideoTrackBar->isEnabled()) {
        // "Check there": the video shows where the cut may begin, as a click on the position bar
        // would (the wanted frame follows; no point is stored).
        window_.VideoTrackBar->SetPosition(player->FrameAtTime(*suggestion.cutSeconds));
    }
    toolkit::ShowMessageBox(QCoreApplication::translate("SuggestFeature", "Suggest Sync Points"),
                            QString::fromStdString(DescribeRepair(suggestion)));
}

}  // namespace cuemender
