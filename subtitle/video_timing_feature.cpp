// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/video_timing_feature.h"

#include "app/main.h"
#include "media/media_player.h"
#include "subtitle/frame_timing.h"

#include <vector>

namespace cuemender {

VideoTimingFeature::VideoTimingFeature(TForm1& window) : window_(window)
{
    window.Events.Add(this);
}

VideoTimingFeature::~VideoTimingFeature()
{
    window_.Events.Remove(this);
}

void VideoTimingFeature::VideoOpened()
{
    const MediaPlayer& player = *window_.VideoPlayer;
    if (player.FrameRate() > 0) {
        window_.SubtitleDoc.SetFrameTiming(FrameTiming::Constant(player.FrameRate()));
    } else {
        std::vector<double> starts(static_cast<size_t>(std::max(player.Length(), 0)));
        for (size_t i = 0; i < starts.size(); ++i)
            starts[i] = player.FrameTime(static_cast<int32_t>(i));
        window_.SubtitleDoc.SetFrameTiming(FrameTiming::FromFrameTimes(std::move(starts)));
    }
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
    if (window_.SubtitleDoc.Format() == SubtitleFormat::SubRip)
        window_.SelectSubtitleLine(window_.CurrentLine);
}

}  // namespace cuemender
