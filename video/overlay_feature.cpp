// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/overlay_feature.h"

#include "app/main.h"
#include "toolkit/error_display.h"
#include "toolkit/subtitle_view.h"
#include "video/frame_counter.h"
#include "video/picture_overlay.h"
#include "video/subtitle_overlay.h"

#include <QAction>
#include <QMenu>

namespace cuemender {

// Ties the subtitle lines and the frame counter to the main window. The constructor builds both,
// adds a checkable View menu action for each and registers with the document and the window's
// events; the destructor takes the registrations back. Document callbacks go through Refresh,
// which rebuilds the lines and then repaints, while PictureShown passes a paint on to draw_.
OverlayFeature::OverlayFeature(TForm1& window) : window_(window)
{
    const toolkit::SubtitleView* view = window.SubtitleEdit;
    subtitles_ = std::make_shared<SubtitleOverlay>(SubtitleOverlay::Source{
        [view] { return view->LineCount(); },
        [view](int32_t i) { return std::string_view(view->LineText(i)); },
        [view](std::string_view bytes) { return view->Decode(bytes); },
    });
    counter_ = std::make_shared<FrameCounter>();
    // draw_ shares ownership of the same two objects, so a SetVisible from the menu takes effect
    // on the next paint without a new hook.
    draw_ = MakePictureOverlay(subtitles_, counter_, window.VideoPlayer);

    // Both at the top of the View menu, on at every start.
    QMenu* view1 = window.View1;
    // Null when the menu is empty, and inserting before null appends.
    QAction* first = view1->actions().value(0);
    window.ShowSubtitles1 = new QAction(QStringLiteral("Show &Subtitles"), view1);
    window.ShowFrameCounter1 = new QAction(QStringLiteral("Show Frame &Counter"), view1);
    for (QAction* action : {window.ShowSubtitles1, window.ShowFrameCounter1}) {
        action->setCheckable(true);
        action->setChecked(true);
        view1->insertAction(first, action);
    }
    view1->insertSeparator(first);  // hidden while nothing follows
    // Connected after setChecked(true), so setting the initial state runs no handler. context_ is
    // the last member declared and so the first destroyed: the connections end before subtitles_
    // and counter_ go.
    QObject::connect(window.ShowSubtitles1, &QAction::toggled, &context_, [this](bool on) {
        toolkit::Guard([&] {
            subtitles_->SetVisible(on);
            window_.VideoPlayer->UpdateDisplay();
        });
    });
    QObject::connect(window.ShowFrameCounter1, &QAction::toggled, &context_, [this](bool on) {
        toolkit::Guard([&] {
            counter_->SetVisible(on);
            window_.VideoPlayer->UpdateDisplay();
        });
    });

    // Registered last, so a callback finds subtitles_, counter_ and draw_ already built.
    window.SubtitleDoc.AddListener(this);
    window.Events.Add(this);
}

OverlayFeature::~OverlayFeature()
{
    window_.Events.Remove(this);
    window_.SubtitleDoc.RemoveListener(this);
}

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
