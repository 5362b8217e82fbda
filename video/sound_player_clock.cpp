// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/sound_player_clock.h"

#include "media/media_player.h"

namespace cuemender {

// Builds the strip's clock: frame times come from a timing the closure keeps alive, length and
// origin are copied now, and frameAt asks the player by reference.
FrameClock PlayerClock(const MediaPlayer& player)
{
    const std::shared_ptr<const VideoTiming> timing = player.Timing();
    FrameClock clock;
    clock.frameTime = [timing](int32_t frame) { return timing->TimeOf(frame); };
    clock.frameAt = [&player](double seconds) { return player.FrameAtTime(seconds); };
    clock.length = timing->Length();
    clock.firstFrameSeconds = timing->origin;
    return clock;
}

}  // namespace cuemender
