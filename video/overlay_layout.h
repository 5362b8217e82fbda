// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sizes and texts of what is drawn over the picture, from the picture's size on screen, so that
// the subtitles and the frame counter keep their proportions from the small panel to full screen.

#include <cstdint>
#include <string>

namespace cuemender {

struct OverlayMetrics {
    int subtitlePixels;  // height of the subtitle font
    int outline;         // width of the dark edge around its letters
    int margin;          // between the text and the picture's edges
    int counterPixels;   // height of the counter's font
    int counterPadding;  // around the counter's text inside its box
};

OverlayMetrics MetricsFor(int pictureHeight);

// Seconds as "H:MM:SS.mmm", rounded to the millisecond; "-" in front when negative.
std::string FormatTimeCode(double seconds);

// What the counter shows: "position / length  H:MM:SS.mmm".
std::string CounterText(int32_t position, int32_t length, double seconds);

}  // namespace cuemender
