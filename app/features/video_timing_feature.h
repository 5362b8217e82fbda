// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of times (SubRip and the like) is shown as frames of the open video: when a video opens or closes, its lines
// are placed anew on the video's frames (25 frames a second without a video), the current line kept.

#include "app/features/window_events.h"
#include "app/features/window_parts.h"

namespace cuemender {

class VideoTimingFeature : public WindowFeature {
public:
    explicit VideoTimingFeature(const WindowParts& window);
    ~VideoTimingFeature() override;

private:
    void VideoOpened() override;
    void VideoClosed() override;
    void Retimed();

    WindowParts window_;
    Connection events_;
};

}  // namespace cuemender
