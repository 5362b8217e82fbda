// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame-rate changes films go through (PAL speed-up, NTSC pull-down and their reverses), as
// pairs of rates: what a speed change between subtitle and video is most likely to be.

#include <optional>
#include <span>

namespace cuemender {

// A frame-rate change: a subtitle timed at `subtitle` frames per second on a video running at
// `video` (the same number twice for no change).
struct RatePair {
    double subtitle;
    double video;

    double Scale() const { return video / subtitle; }
};

// The ratios tried first.
std::span<const RatePair> CommonRatePairs();

// The pair whose scale lies within `tolerance` (relative) of `scale`, if any.
std::optional<RatePair> MatchRatePair(double scale, double tolerance = 3e-4);

}  // namespace cuemender
