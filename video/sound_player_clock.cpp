// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/sound_player_clock.h"

#include "media/media_player.h"

namespace cuemender {

FrameClock PlayerClock(const MediaPlayer& player)
{
    FrameClock clock;
    clock.frameTime = [&player](int32_t frame) { return player.FrameTime(frame); };
    clock.frameAt = [&player](double seconds) { return player.FrameAtTime(seconds); };
    clock.length = player.Length();
    clock.firstFrameSeconds = player.FirstFrameSeconds();
    return clock;
}

}  // namespace cuemender
