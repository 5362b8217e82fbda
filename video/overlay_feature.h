// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is drawn over the video picture: the subtitle lines of the frame shown and a frame counter,
// each switched from the View menu, both following every change of the subtitle's lines.

#include "app/window_events.h"
#include "media/media_player.h"
#include "subtitle/subtitle_document.h"

#include <QObject>

#include <memory>

class QAction;
class TForm1;

namespace cuemender {

class FrameCounter;
class SubtitleOverlay;

class OverlayFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit OverlayFeature(TForm1& window);
    ~OverlayFeature() override;

    SubtitleOverlay& Subtitles() { return *subtitles_; }
    FrameCounter& Counter() { return *counter_; }

private:
    void PictureShown(QPainter& painter, const QRect& picture, int32_t frame) override;
    void DocumentLoaded() override { Refresh(); }
    void LinesChanged() override { Refresh(); }
    void EncodingChanged() override { Refresh(); }
    void Refresh();

    TForm1& window_;
    std::shared_ptr<SubtitleOverlay> subtitles_;
    std::shared_ptr<FrameCounter> counter_;
    MediaPlayer::Overlay draw_;
    QObject context_;  // the menu's connections end with the feature
};

}  // namespace cuemender
