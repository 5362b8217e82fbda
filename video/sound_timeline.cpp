// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/sound_timeline.h"

#include "common/translate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cuemender {

namespace {

// Turns frames into seconds and seconds into pixels, and back, for a window of time centred on the
// frame shown. FrameClock supplies the times; SoundTimeline keeps only a clock, a width, a frame
// and a span, and works out its edges afresh on each call, so the setters may come in any order.
// XOf and TimeAt are inverses built on Start. FrameAtX keeps its answer inside the video, while
// FrameAtTime and TimeOf carry on past its ends.
constexpr std::array<double, 12> kLadder{2, 3, 5, 7, 10, 15, 20, 30, 45, 60, 90, 120};
constexpr double kFallbackFrameSeconds = 1.0 / 25;

}  // namespace

FrameClock FrameClock::Constant(int32_t length, double framesPerSecond, double firstFrameSeconds)
{
    const double rate = framesPerSecond > 0 ? framesPerSecond : 25;
    FrameClock clock;
    clock.frameTime = [rate](int32_t frame) { return frame / rate; };
    clock.frameAt = [rate, length](double seconds) {
        // The small addition keeps a frame's own start time on that frame: frame / rate * rate can
        // land just under the whole number, and floor would then give the frame before.
        const double frame = std::floor(seconds * rate + 1e-9);
        return static_cast<int32_t>(std::clamp(frame, 0.0, double(std::max(length - 1, 0))));
    };
    clock.length = length;
    clock.firstFrameSeconds = firstFrameSeconds;
    return clock;
}

double FrameClock::FrameSeconds() const
{
    if (length > 0 && frameTime) {
        // The time at `length`, one past the last frame, is where the video ends, so dividing by
        // the count gives the average. A zero, negative or non-finite result falls back to 1/25 s.
        const double seconds = frameTime(length) / length;
        if (seconds > 0 && std::isfinite(seconds))
            return seconds;
    }
    return kFallbackFrameSeconds;
}

double FrameClock::TimeOf(int32_t frame) const
{
    if (!frameTime || length <= 0)
        return frame * FrameSeconds();
    const int32_t inside = std::clamp(frame, 0, length);
    // Inside the video the second term is zero. With 100 frames at 25 a second, frame 110 gives 4
    // s + 10 * 0.04 s = 4.4 s, and frame -5 gives -0.2 s.
    return frameTime(inside) + double(frame - inside) * FrameSeconds();
}

void SoundTimeline::SetClock(FrameClock clock)
{
    clock_ = std::move(clock);
}

void SoundTimeline::SetWidth(int pixels)
{
    width_ = std::max(pixels, 0);
}

void SoundTimeline::SetFrame(int32_t frame)
{
    frame_ = frame;
}

void SoundTimeline::SetSpan(double seconds)
{
    if (std::isfinite(seconds))
        span_ = std::clamp(seconds, kShortestSpan, kLongestSpan);
}

std::string SpanText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const auto tenths = std::llround(seconds * 10);
    // Tests the rounded tenths, not the seconds: 59.96 rounds to 600 tenths and so reads "1 min"
    // rather than "60 s".
    if (tenths < 600) {
        std::string number = std::to_string(tenths / 10);
        if (tenths % 10 != 0)
            number += "." + std::to_string(tenths % 10);
        return Filled(translate("SoundStrip", "%1 s"), {number});
    }
    const auto whole = std::llround(seconds);
    if (whole % 60 == 0)
        return Filled(translate("SoundStrip", "%1 min"), {std::to_string(whole / 60)});
    return Filled(translate("SoundStrip", "%1 min %2 s"), {std::to_string(whole / 60), std::to_string(whole % 60)});
}

bool SoundTimeline::Zoom(int steps)
{
    const double before = span_;
    for (; steps > 0; --steps) {  // in: the next shorter rung
        // A span between rungs moves to its nearest neighbour: 8 goes in to 7 and out to 10. The
        // 1e-9 makes a span that sits on a rung count as that rung.
        auto it = std::lower_bound(kLadder.begin(), kLadder.end(), span_ - 1e-9);
        span_ = it == kLadder.begin() ? kLadder.front() : *(it - 1);
    }
    for (; steps < 0; ++steps) {  // out: the next longer rung
        auto it = std::upper_bound(kLadder.begin(), kLadder.end(), span_ + 1e-9);
        span_ = it == kLadder.end() ? kLadder.back() : *it;
    }
    return span_ != before;
}

double SoundTimeline::CursorTime() const
{
    return clock_.TimeOf(frame_);
}

double SoundTimeline::Start() const
{
    return CursorTime() - span_ / 2;
}

double SoundTimeline::End() const
{
    return CursorTime() + span_ / 2;
}

double SoundTimeline::XOf(double seconds) const
{
    // Dividing needs no check, as SetSpan and Zoom keep the span between 2 and 120.
    return (seconds - Start()) / span_ * width_;
}

double SoundTimeline::TimeAt(double x) const
{
    return width_ > 0 ? Start() + x / width_ * span_ : CursorTime();
}

int32_t SoundTimeline::FrameAtX(double x) const
{
    const double t = TimeAt(x);
    if (!clock_.frameAt || clock_.length <= 0)
        return std::max(0, static_cast<int32_t>(std::floor(t / clock_.FrameSeconds())));
    return std::clamp(clock_.frameAt(t), 0, std::max(clock_.length - 1, 0));
}

int32_t SoundTimeline::FrameAtTime(double seconds) const
{
    const double frameSeconds = clock_.FrameSeconds();
    const auto outside = [frameSeconds](int32_t from, double after) {
        // Floor, not truncation, so times just before 0 belong to frame -1: at 25 frames a second,
        // -0.01 s is -0.25 frames. The clamp keeps the cast within int32_t.
        const double frames = std::floor(after / frameSeconds + 1e-9);
        return static_cast<int32_t>(std::clamp(from + frames, -2147483647.0, 2147483647.0));
    };
    if (!clock_.frameAt || clock_.length <= 0 || seconds < 0)
        return outside(0, seconds);
    const double end = clock_.TimeOf(clock_.length);
    if (seconds >= end)
        return outside(clock_.length, seconds - end);
    return clock_.frameAt(seconds);
}

std::vector<double> SoundTimeline::FrameTicks() const
{
    std::vector<double> ticks;
    // At 25 frames a second and a 10 s span, 1000 pixels give exactly 4 pixels a frame, just
    // enough for ticks.
    if (width_ <= 0 || clock_.length <= 0 || clock_.FrameSeconds() / span_ * width_ < kTickSpacing - 1e-9)
        return ticks;
    const double t0 = Start();
    const double t1 = End();
    int32_t frame = clock_.frameAt ? clock_.frameAt(std::max(t0, 0.0)) : 0;
    frame = std::clamp(frame, 0, clock_.length - 1);
    // Spacing is judged by the average frame, so a stretch of shorter frames could hold more ticks
    // than fit; this caps them.
    const size_t most = static_cast<size_t>(width_ / kTickSpacing) + 2;
    for (; frame < clock_.length && ticks.size() < most; ++frame) {
        const double t = clock_.TimeOf(frame);
        if (t > t1)
            break;
        // The first frame usually starts left of the window and gets no tick.
        if (t >= t0)
            ticks.push_back(XOf(t));
    }
    return ticks;
}

}  // namespace cuemender
