// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/overlay_layout.h"

#include "subtitle/microdvd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cuemender {

namespace {

// Fractions of the picture's height, and the least sizes that stay readable.
constexpr double kSubtitleShare = 1.0 / 17;  // 64 pixels at 1080: still from the glyph cache
constexpr int kLeastSubtitlePixels = 12;
constexpr double kMarginShare = 1.0 / 30;
constexpr int kLeastMargin = 4;
constexpr double kCounterShare = 1.0 / 36;
constexpr int kLeastCounterPixels = 10;

int Share(int height, double share, int least)
{
    return std::max(least, static_cast<int>(std::lround(height * share)));
}

}  // namespace

OverlayMetrics MetricsFor(int pictureHeight)
{
    OverlayMetrics m{};
    m.subtitlePixels = Share(pictureHeight, kSubtitleShare, kLeastSubtitlePixels);
    m.outline = std::max(1, static_cast<int>(std::lround(m.subtitlePixels / 16.0)));
    m.margin = Share(pictureHeight, kMarginShare, kLeastMargin);
    m.counterPixels = Share(pictureHeight, kCounterShare, kLeastCounterPixels);
    m.counterPadding = std::max(2, m.counterPixels / 4);
    return m;
}

std::string FormatTimeCode(double seconds)
{
    if (!std::isfinite(seconds))
        seconds = 0;
    const bool negative = seconds < 0;
    // Clamped far beyond any film, so that the conversion below cannot overflow.
    const long long ms = std::llround(std::min(std::fabs(seconds), 1e12) * 1000);
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld.%03lld", negative && ms != 0 ? "-" : "", ms / 3600000,
                  ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return text;
}

std::string CounterText(int32_t position, int32_t length, double seconds)
{
    return FormatFrameNumber(position) + " / " + FormatFrameNumber(length) + "  " + FormatTimeCode(seconds);
}

}  // namespace cuemender
