// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound strip between the video box and the position bar: the sound around the frame shown,
// the speech found in it, the subtitle's lines and the stored points. A click moves the video
// there through the position bar. View > Show Sound switches it; it takes its height from the
// video box, and switched off the window is laid out as without it.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QObject>

#include <cstdint>
#include <optional>

class QAction;

namespace cuemender {

class SoundStrip;
class VideoSound;

class SoundStripFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    static constexpr int kGap = 2;  // between the video box and the strip

    SoundStripFeature(const WindowParts& window, const VideoSound& sound);
    ~SoundStripFeature() override;

    SoundStrip& Strip() { return *strip_; }
    QAction* ShowSound() { return show_; }

private:
    void VideoOpened() override;
    void VideoClosed() override;
    void PictureShown(QPainter& painter, const QRect& picture, int32_t frame) override;
    void LayingOut(QRect& videoBox, const QSize& client) override;
    void SelectionChanged() override;
    void PointsChanged() override;
    void DocumentLoaded() override;
    void LinesChanged() override;
    void SpeechRead();
    void Shown(bool on);
    void ShowPoints();

    // A stored point as its mark shows it: only once stored while the video open now was.
    struct Mark {
        int32_t line = 0;
        int32_t frame = 0;
        bool onThisVideo = true;
        void Follow(int32_t storedLine, int32_t storedFrame);
        std::optional<int32_t> Shown() const;
    };
    Mark firstMark_;
    Mark lastMark_;

    WindowParts window_;
    const VideoSound& sound_;
    SoundStrip* strip_;  // a child of the window's client area
    QAction* show_;
    QObject context_;
    Connection speechRead_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
