// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is drawn over the video picture: the subtitle lines of the frame shown and a frame counter,
// each switched from the View menu, both following every change of the subtitle's lines.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "media/media_player.h"
#include "subtitle/subtitle_document.h"

#include <QObject>

#include <memory>

class QAction;

namespace cuemender {

class FrameCounter;
class SubtitleOverlay;

class OverlayFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit OverlayFeature(const WindowParts& window);
    ~OverlayFeature() override;
    QAction* ShowSubtitles() const { return showSubtitles_; }
    QAction* ShowFrameCounter() const { return showCounter_; }

    SubtitleOverlay& Subtitles() { return *subtitles_; }
    FrameCounter& Counter() { return *counter_; }

private:
    void PictureShown(QPainter& painter, const QRect& picture, int32_t frame) override;
    void DocumentLoaded() override { Refresh(); }
    void LinesChanged() override { Refresh(); }
    void EncodingChanged() override { Refresh(); }
    void Refresh();

    WindowParts window_;
    QAction* showSubtitles_ = nullptr;
    QAction* showCounter_ = nullptr;
    std::shared_ptr<SubtitleOverlay> subtitles_;
    std::shared_ptr<FrameCounter> counter_;
    MediaPlayer::Overlay draw_;
    QObject context_;  // the menu's connections end with the feature
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
