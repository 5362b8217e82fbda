// What the main window draws over the video picture: the subtitle lines of the frame shown and
// the frame counter, their View menu switches, and following every change of the lines.
#include "app/main.h"

#include "media/media_player.h"
#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"
#include "video/frame_counter.h"
#include "video/picture_overlay.h"
#include "video/subtitle_overlay.h"

#include <QAction>
#include <QMenu>

void TForm1::CreateOverlay()
{
    const toolkit::SubtitleView* view = SubtitleEdit;
    OverlaySubtitles = std::make_shared<cuemender::SubtitleOverlay>(cuemender::SubtitleOverlay::Source{
        [view] { return view->LineCount(); },
        [view](int32_t i) { return std::string_view(view->LineText(i)); },
        [view](std::string_view bytes) { return view->Decode(bytes); },
    });
    OverlayCounter = std::make_shared<cuemender::FrameCounter>();

    // Both at the top of the View menu, on at every start.
    QAction* first = View1->actions().value(0);
    ShowSubtitles1 = new QAction(QStringLiteral("Show &Subtitles"), View1);
    ShowFrameCounter1 = new QAction(QStringLiteral("Show Frame &Counter"), View1);
    for (QAction* action : {ShowSubtitles1, ShowFrameCounter1}) {
        action->setCheckable(true);
        action->setChecked(true);
        View1->insertAction(first, action);
    }
    View1->insertSeparator(first);  // hidden while nothing follows
    connect(ShowSubtitles1, &QAction::toggled, this, [this] { toolkit::Guard([this] { ShowSubtitles1Click(); }); });
    connect(ShowFrameCounter1, &QAction::toggled, this,
            [this] { toolkit::Guard([this] { ShowFrameCounter1Click(); }); });

    VideoPlayer->SetOverlay(cuemender::MakePictureOverlay(OverlaySubtitles, OverlayCounter, VideoPlayer));
}

void TForm1::ShowSubtitles1Click()
{
    OverlaySubtitles->SetVisible(ShowSubtitles1->isChecked());
    VideoPlayer->UpdateDisplay();
}

void TForm1::ShowFrameCounter1Click()
{
    OverlayCounter->SetVisible(ShowFrameCounter1->isChecked());
    VideoPlayer->UpdateDisplay();
}

void TForm1::SubtitleLinesChanged()
{
    OverlaySubtitles->Rebuild();
    VideoPlayer->UpdateDisplay();
}
