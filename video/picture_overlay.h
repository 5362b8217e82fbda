// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's drawing hook for what is drawn over the picture: the frame counter at the bottom,
// the subtitles above it. It shares the two with whoever switches them and feeds them lines.

#include "media/media_player.h"

#include <memory>

namespace cuemender {

class FrameCounter;
class SubtitleOverlay;

// Draws both for the position shown; never throws (an error is logged and the rest skipped).
// `player` gives the length and the frames' times, and must outlive the hook.
MediaPlayer::Overlay MakePictureOverlay(std::shared_ptr<SubtitleOverlay> subtitles,
                                        std::shared_ptr<FrameCounter> counter, const MediaPlayer* player);

}  // namespace cuemender
