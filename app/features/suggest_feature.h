// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tools > Suggest Sync Points: the video's sound is read in the background for speech (kept for
// the open video), the subtitle's lines are fitted to it, and the two points it proposes are
// stored as ENTER would store them, the first one active and shown. For a film with cuts, the
// points of its sides: the first and the last stored so, the ones between them added
// (PointsFeature), so that ENTER converts through all of them. The command is enabled while
// a subtitle and a video with sound are open.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;

namespace cuemender {

struct SuggestNeeds;
class PointsFeature;
class VideoSound;

class SuggestFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    SuggestFeature(const WindowParts& window, VideoSound& sound, PointsFeature& points);
    ~SuggestFeature() override;
    QAction* Command() const { return command_; }  // the menu item

    // As the menu item does.
    void Suggest();

private:
    void VideoOpened() override { CommandChanged(); }
    void VideoClosed() override;
    void DocumentLoaded() override { CommandChanged(); }
    void CommandChanged();
    void ShowWhy(const SuggestNeeds& needs);

    WindowParts window_;
    VideoSound& sound_;
    PointsFeature& points_;
    QAction* command_ = nullptr;
    QObject context_;
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
