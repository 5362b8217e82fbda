// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/overlay_feature.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"
#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"
#include "video/frame_counter.h"
#include "video/picture_overlay.h"
#include "video/subtitle_overlay.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace cuemender {

// Draws the subtitle lines and the frame counter over the video picture. The constructor joins
// both overlays and the player into one draw function, which PictureShown calls with the painter,
// the picture's place and its frame. The subtitle overlay reads its lines from the view through
// callbacks, and every document change ends in Refresh, which rebuilds it before asking for a
// repaint.
OverlayFeature::OverlayFeature(const WindowParts& window) : window_(window)
{
    const toolkit::SubtitleView* view = window.SubtitleEdit;
    subtitles_ = std::make_shared<SubtitleOverlay>(SubtitleOverlay::Source{
        [view] { return view->LineCount(); },
        [view](int32_t i) { return std::string_view(view->LineText(i)); },
        [view](std::string_view bytes) { return view->Decode(bytes); },
    });
    counter_ = std::make_shared<FrameCounter>();
    draw_ = MakePictureOverlay(subtitles_, counter_, window.VideoPlayer);

    // Both at the top of the View menu, on at every start.
    QMenu* view1 = window.View1;
    // Null when the menu is still empty; insertAction then appends. Both actions go in before this
    // same one, so they keep the order of the loop.
    QAction* first = view1->actions().value(0);
    showSubtitles_ = new QAction(QCoreApplication::translate("OverlayFeature", "Show &Subtitles"), view1);
    showCounter_ = new QAction(QCoreApplication::translate("OverlayFeature", "Show Frame &Counter"), view1);
    for (QAction* action : {showSubtitles_, showCounter_}) {
        action->setCheckable(true);
        // Checked before the toggled signals are connected, so no handler runs during
        // construction.
        action->setChecked(true);
        view1->insertAction(first, action);
    }
    view1->insertSeparator(first);  // hidden while nothing follows
    QObject::connect(showSubtitles_, &QAction::toggled, &context_, [this](bool on) {
        toolkit::Guard([&] {
            subtitles_->SetVisible(on);
            window_.VideoPlayer->UpdateDisplay();
        });
    });
    QObject::connect(showCounter_, &QAction::toggled, &context_, [this](bool on) {
        toolkit::Guard([&] {
            counter_->SetVisible(on);
            window_.VideoPlayer->UpdateDisplay();
        });
    });

    // Connected last, because the handlers use the overlays and the draw function without checking
    // that they exist.
    document_ = window.SubtitleDoc.Connect(this);
    events_ = window.Events.Connect(this);
}

OverlayFeature::~OverlayFeature() = default;

void OverlayFeature::PictureShown(QPainter& painter, const QRect& picture, int32_t frame)
{
    draw_(painter, picture, frame);
}

void OverlayFeature::Refresh()
{
    subtitles_->Rebuild();
    window_.VideoPlayer->UpdateDisplay();
}

}  // namespace cuemender
