// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hint in the empty window: what to open, that files can be dropped there, and that Ctrl+G finds
// the sync points. Shown in the video box while neither a subtitle nor a video is open.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "subtitle/subtitle_document.h"

class QLabel;

namespace cuemender {

class EmptyWindowHint : public WindowFeature, private SubtitleDocument::Listener {
public:
    explicit EmptyWindowHint(const WindowParts& window);
    ~EmptyWindowHint() override;

    QLabel* Label() const { return label_; }

private:
    void VideoOpened() override { Show(); }
    void VideoClosed() override { Show(); }
    void DocumentLoaded() override { Show(); }
    void Show();

    WindowParts window_;
    QLabel* label_;  // owned by the video box
    Connection events_;
    Connection document_;
};

}  // namespace cuemender
