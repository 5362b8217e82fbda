// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip's frame clock read from the media player: its frames' times (the player's timing of
// the file), the frame at a time, its length and where frame 0 sits on the sound's clock. Taken
// when a video has been opened; the frame at a time is asked of the player as the strip draws, so
// the player must outlive the clock (after a close that answer throws, and the strip draws itself
// empty until it gets a new clock).

#include "video/sound_timeline.h"

namespace cuemender {

class MediaPlayer;

FrameClock PlayerClock(const MediaPlayer& player);

}  // namespace cuemender
