// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tools > Suggest Sync Points: the video's sound is read in the background for speech (kept for
// the open video), the subtitle's lines are fitted to it, and the two points it proposes are
// stored as ENTER would store them, the first one active and shown. The command is enabled while
// a subtitle and a video with sound are open.

#include "app/window_events.h"
#include "subtitle/subtitle_document.h"

#include <QObject>
#include <QString>

#include <memory>

class TForm1;

namespace cuemender {

struct SuggestNeeds;

class SuggestFeature : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit SuggestFeature(TForm1& window);
    ~SuggestFeature() override;

    // As the menu item does.
    void Suggest();

private:
    void VideoOpened() override { CommandChanged(); }
    void VideoClosed() override;
    void DocumentLoaded() override { CommandChanged(); }
    void CommandChanged();
    void ShowWhy(const SuggestNeeds& needs);

    TForm1& window_;
    QObject context_;
};

}  // namespace cuemender
