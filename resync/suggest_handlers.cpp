// Tools > Suggest Sync Points: the video's sound is read in the background for speech (kept for
// the open video), the subtitle's lines are fitted to it, and the two points it proposes are
// stored as ENTER would store them, the first one active and shown.
#include "app/main.h"

#include "app/scan_progress.h"
#include "common/error.h"
#include "media/analysis_audio.h"
#include "media/media_player.h"
#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"
#include "subtitle/microdvd.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_display.h"
#include "toolkit/edit.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace cuemender {

// What the sound of the open video is known to hold.
struct SpeechOfVideo {
    QString path;
    bool hasSound = false;
    std::optional<SpeechTrack> track;  // once read whole
};

}  // namespace cuemender

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(50);

bool HasSound(const QString& path)
{
    try {
        cuemender::media::AnalysisAudio audio(path.toStdString(), cuemender::kSpeechSampleRate, 1);
        return true;
    } catch (const cuemender::Error&) {
        return false;
    }
}

// Reads the speech of the whole sound track on a worker thread while the progress dialog runs
// on this one. Empty when the user cancelled.
std::optional<cuemender::SpeechTrack> ReadSpeech(const QString& path)
{
    std::atomic<double> done{0};
    std::atomic<bool> cancelled{false};
    auto work = std::async(std::launch::async, [file = path.toStdString(), &done, &cancelled] {
        cuemender::media::AnalysisAudio audio(file, cuemender::kSpeechSampleRate, 1);
        const double duration = audio.DurationSeconds();
        return cuemender::DetectSpeech<cuemender::media::AudioBlock>(audio, [&](double seconds) {
            if (duration > 0)
                done = std::min(seconds / duration, 1.0);
            return !cancelled.load();
        });
    });
    // However this ends, the worker is told to stop before the future waits for it.
    struct StopOnExit {
        std::atomic<bool>& cancelled;
        ~StopOnExit() { cancelled = true; }
    } stop{cancelled};
    {
        const auto progress = cuemender::MakeScanProgressDialog(path, QStringLiteral("Finding speech"));
        while (work.wait_for(kProgressInterval) != std::future_status::ready) {
            if (!progress(done.load()))
                cancelled = true;
        }
    }
    cuemender::SpeechTrack track = work.get();  // rethrows what the worker threw
    if (cancelled)
        return std::nullopt;
    return track;
}

}  // namespace

void TForm1::CreateToolsMenu()
{
    Tools1 = MainMenu->addMenu(QStringLiteral("&Tools"));
    SuggestSyncPoints1 = Tools1->addAction(QStringLiteral("Suggest Sync Points"));
    SuggestSyncPoints1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    SuggestSyncPoints1->setEnabled(false);
    connect(SuggestSyncPoints1, &QAction::triggered, this,
            [this] { toolkit::Guard([this] { SuggestSyncPoints1Click(); }); });
}

void TForm1::SuggestCommandChanged()
{
    const bool videoOpen = VideoChosen() && VideoPlayer->Mode() != cuemender::MediaMode::NotReady;
    if (!videoOpen) {
        VideoSpeech.reset();
    } else if (!VideoSpeech || VideoSpeech->path != VideoPlayer->FileName()) {
        VideoSpeech = std::make_shared<cuemender::SpeechOfVideo>();
        VideoSpeech->path = VideoPlayer->FileName();
        VideoSpeech->hasSound = HasSound(VideoSpeech->path);
    }
    SuggestSyncPoints1->setEnabled(SubtitleDoc.LineCount() > 0 && VideoSpeech && VideoSpeech->hasSound);
}

void TForm1::SuggestSyncPoints1Click()
{
    SuggestCommandChanged();
    if (!SuggestSyncPoints1->isEnabled())
        return;
    const std::shared_ptr<cuemender::SpeechOfVideo> speech = VideoSpeech;
    if (!speech->track) {
        std::optional<cuemender::SpeechTrack> track = ReadSpeech(speech->path);
        if (!track)
            return;  // cancelled: nothing changes
        speech->track = std::move(*track);
    }

    // The frames on the clock of the sound: a file's clock need not start at 0 (MPEG-TS).
    const int32_t frames = VideoPlayer->Length();
    const double origin = VideoPlayer->FirstFrameSeconds();
    std::vector<double> frameTimes(static_cast<size_t>(std::max(frames, 0)));
    for (int32_t i = 0; i < frames; ++i)
        frameTimes[static_cast<size_t>(i)] = origin + VideoPlayer->FrameTime(i);
    const cuemender::SyncSuggestion suggestion =
        cuemender::SuggestSyncPoints(SubtitleDoc.Text().lines, *speech->track, frameTimes);

    if (suggestion.found) {
        FirstPointLine = suggestion.first.line;
        FirstPointFrame = suggestion.first.frame;
        LastPointLine = suggestion.last.line;
        LastPointFrame = suggestion.last.frame;
        if (!FirstPoint->isEnabled())
            SwitchPoint();  // back to the first point, which shows its line and frame
        CurrentLine = FirstPointLine;
        SelectSubtitleLine(FirstPointLine);
        SubtitleEditSelectionChange();
        // The video loop follows the field to the frame.
        FirstWantFrame->SetText(QString::fromStdString(cuemender::FormatFrameNumber(FirstPointFrame)));
    }
    toolkit::ShowMessageBox(QStringLiteral("Suggest Sync Points"),
                            QString::fromStdString(cuemender::DescribeSuggestion(suggestion)));
}
