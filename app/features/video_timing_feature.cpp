// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/features/video_timing_feature.h"

#include "app/features/window_events.h"
#include "app/features/window_parts.h"
#include "media/media_player.h"
#include "subtitle/frame_timing.h"
#include "subtitle/subtitle_document.h"

namespace cuemender {

VideoTimingFeature::VideoTimingFeature(const WindowParts& window) : window_(window)
{
    events_ = window.Events.Connect(this);
}

VideoTimingFeature::~VideoTimingFeature() = default;

void VideoTimingFeature::VideoOpened()
{
    const std::shared_ptr<const VideoTiming> timing = window_.VideoPlayer->Timing();
    window_.SubtitleDoc.SetFrameTiming(FrameTiming::OfVideo(timing->frameRate, timing->frameTimes));
    Retimed();
}

void VideoTimingFeature::VideoClosed()
{
    window_.SubtitleDoc.SetFrameTiming(FrameTiming());
    Retimed();
}

void VideoTimingFeature::Retimed()
{
    // The lines were placed anew, not converted: the current line stays current and the active
    // point's fields show its new frames.
    if (window_.SubtitleDoc.Timed() != nullptr)
        window_.Commands.SelectSubtitleLine(window_.CurrentLine);
}

}  // namespace cuemender
