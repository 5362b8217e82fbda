// SPDX-License-Identifier: GPL-3.0-or-later
#include "subtitle/frame_timing.h"

#include "common/error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cuemender {

FrameTiming::FrameTiming() = default;

FrameTiming FrameTiming::Constant(double framesPerSecond)
{
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond))
        throw Error("Invalid frame rate");
    FrameTiming timing;
    timing.rate_ = framesPerSecond;
    timing.assumed_ = false;
    return timing;
}

FrameTiming FrameTiming::OfVideo(double framesPerSecond, std::vector<double> frameStarts)
{
    return framesPerSecond > 0 ? Constant(framesPerSecond) : FromFrameTimes(std::move(frameStarts));
}

FrameTiming FrameTiming::FromFrameTimes(std::vector<double> frameStarts)
{
    FrameTiming timing;
    timing.assumed_ = false;
    for (size_t i = 0; i < frameStarts.size(); ++i) {
        if (!std::isfinite(frameStarts[i]))
            frameStarts[i] = i == 0 ? 0.0 : frameStarts[i - 1];
        if (i > 0 && frameStarts[i] < frameStarts[i - 1])
            frameStarts[i] = frameStarts[i - 1];
    }
    if (frameStarts.size() >= 2) {
        const double span = frameStarts.back() - frameStarts.front();
        if (span > 0)
            timing.rate_ = static_cast<double>(frameStarts.size() - 1) / span;
    }
    if (frameStarts.size() >= 2)
        timing.starts_ = std::move(frameStarts);
    else if (frameStarts.size() == 1)
        timing.starts_ = {frameStarts[0], frameStarts[0] + 1.0 / timing.rate_};
    return timing;
}

double FrameTiming::Spacing() const
{
    return 1.0 / rate_;
}

double FrameTiming::Seconds(double frame) const
{
    if (starts_.empty() || !std::isfinite(frame))
        return frame * Spacing();
    const double last = static_cast<double>(starts_.size() - 1);
    if (frame <= 0)
        return starts_.front() + frame * Spacing();
    if (frame >= last)
        return starts_.back() + (frame - last) * Spacing();
    const double whole = std::floor(frame);
    const auto k = static_cast<size_t>(whole);
    return starts_[k] + (frame - whole) * (starts_[k + 1] - starts_[k]);
}

double FrameTiming::Position(double seconds) const
{
    if (starts_.empty() || !std::isfinite(seconds))
        return seconds * rate_;
    if (seconds <= starts_.front())
        return (seconds - starts_.front()) * rate_;
    if (seconds >= starts_.back())
        return static_cast<double>(starts_.size() - 1) + (seconds - starts_.back()) * rate_;
    // The last frame starting at or before the time; frames of no length are passed over.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), seconds);
    const auto k = static_cast<size_t>(after - starts_.begin()) - 1;
    const double length = starts_[k + 1] - starts_[k];
    return static_cast<double>(k) + (length > 0 ? (seconds - starts_[k]) / length : 0.0);
}

int32_t FrameTiming::FrameAt(int64_t milliseconds) const
{
    // Frame starts kept to the millisecond may have been rounded up by half of one.
    const double position = Position((static_cast<double>(milliseconds) - 0.5) / 1000.0);
    // A start that lies exactly on the time is the frame itself, whatever the last bit says.
    double frame = std::ceil(position - 1e-9);
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    frame = std::clamp(frame, lo, hi);
    // A frame of no length is never shown: the next one, starting at the same time, is.
    if (frame >= 0 && frame + 1 < static_cast<double>(starts_.size())) {
        auto k = static_cast<size_t>(frame);
        while (k + 1 < starts_.size() && starts_[k + 1] <= starts_[k])
            ++k;
        frame = static_cast<double>(k);
    }
    return static_cast<int32_t>(frame);
}

int64_t FrameTiming::Milliseconds(int32_t frame) const
{
    return std::llround(Seconds(frame) * 1000.0);
}

}  // namespace cuemender
