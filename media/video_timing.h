// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the open video's frames are shown, read from its index once for each file the player
// opens, and handed as one value to whoever places lines or sound on the frames. The value stays
// valid after the player closes the file.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cuemender {

struct VideoTiming {
    double frameRate = 0;            // frames per second when every frame lasts the same, else 0
    double origin = 0;               // when frame 0 is shown on the file's own clock (the clock of its sound)
    std::vector<double> frameTimes;  // when each frame is shown, in seconds after frame 0
    double end = 0;                  // when the last frame ends, in seconds after frame 0

    int32_t Length() const { return static_cast<int32_t>(frameTimes.size()); }
    // When `frame` is shown, in seconds after frame 0; the end for a frame past the last.
    double TimeOf(int32_t frame) const
    {
        const int32_t inside = std::clamp(frame, 0, Length());
        return inside < Length() ? frameTimes[static_cast<size_t>(inside)] : end;
    }
    // The frames' times on the file's own clock.
    std::vector<double> OnFileClock() const
    {
        std::vector<double> times(frameTimes);
        for (double& time : times)
            time += origin;
        return times;
    }
};

}  // namespace cuemender
