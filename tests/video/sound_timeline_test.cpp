// SPDX-License-Identifier: GPL-3.0-or-later
// Where the strip puts the frame shown, which frame a click lands on, the frame ticks and the zoom.
#include "video/sound_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace cuemender {
namespace {

// A clock from the start times of its frames (frame n == times.size() is the end of the last).
FrameClock ClockOf(std::vector<double> times, double firstFrameSeconds = 0)
{
    // The list holds one more entry than there are frames, because its last entry is the end of
    // the last frame; three times make a clock of two frames. It must not be empty. Both functions
    // below keep their own copy of the list, so the clock outlives the argument.
    FrameClock clock;
    clock.length = static_cast<int32_t>(times.size()) - 1;
    clock.firstFrameSeconds = firstFrameSeconds;
    // Indexes outside the list read its first or last entry, so frameTime(length) is the end of
    // the video and later frames get that same time.
    clock.frameTime = [times](int32_t f) { return times[size_t(std::clamp(f, 0, int32_t(times.size()) - 1))]; };
    clock.frameAt = [times](double t) {
        // Leaving the last entry out of the search keeps the end time from becoming a frame of its
        // own. With times 0, 0.03 and 0.08, both t = 0.03 and t = 5 give frame 1. A time before
        // the first entry would give -1 and is raised to 0.
        const auto it = std::upper_bound(times.begin(), times.end() - 1, t);
        return static_cast<int32_t>(std::max<ptrdiff_t>(it - times.begin() - 1, 0));
    };
    return clock;
}

// Frames of uneven length: 30 ms and 50 ms in turn.
FrameClock VariableClock(int32_t frames)
{
    // Frame starts run 0, 0.03, 0.08, 0.11 and so on, so 4000 frames last 160 s.
    std::vector<double> times{0};
    for (int32_t f = 0; f < frames; ++f)
        times.push_back(times.back() + (f % 2 ? 0.05 : 0.03));
    return ClockOf(times, 1.25);
}

struct ClockCase {
    std::string name;
    FrameClock clock;
};

std::vector<ClockCase> Clocks()
{
    // Each clock has to be longer than 1510 frames, as the tests below use fixed frames up to that
    // number.
    return {{"25 fps", FrameClock::Constant(3000, 25)},
            {"23.976 fps", FrameClock::Constant(5000, 24000.0 / 1001, 0.5)},
            {"variable", VariableClock(4000)}};
}

TEST(SoundTimeline, TheCursorIsInTheMiddleAtTheTimeOfTheFrameShown)
{
    for (const ClockCase& c : Clocks()) {
        for (int width : {1920, 1001, 300}) {
            // At frame 0 and at the last frame about half the strip lies outside the video. The
            // view is not pushed back inside it, so the cursor stays in the middle there too.
            for (int32_t frame : {0, 1, 7, 1234, c.clock.length - 1}) {
                SCOPED_TRACE(c.name + ", " + std::to_string(width) + " px, frame " + std::to_string(frame));
                SoundTimeline timeline;
                timeline.SetClock(c.clock);
                timeline.SetWidth(width);
                timeline.SetFrame(frame);
                EXPECT_DOUBLE_EQ(timeline.CursorTime(), c.clock.frameTime(frame));
                // The odd width of 1001 px expects 500.5, so the cursor's place must not be
                // rounded to a whole pixel.
                EXPECT_NEAR(timeline.CursorX(), width / 2.0, 1e-9);
                EXPECT_NEAR(timeline.TimeAt(timeline.CursorX()), c.clock.frameTime(frame), 1e-9);
                EXPECT_NEAR(timeline.End() - timeline.Start(), SoundTimeline::kDefaultSpan, 1e-9);
            }
        }
    }
}

TEST(SoundTimeline, AClickLandsOnTheFrameUnderThePointer)
{
    for (const ClockCase& c : Clocks()) {
        for (double span : {2.0, 10.0, 120.0}) {
            SCOPED_TRACE(c.name + ", " + std::to_string(span) + " s");
            SoundTimeline timeline;
            timeline.SetClock(c.clock);
            timeline.SetWidth(1920);
            timeline.SetSpan(span);
            // At 25 fps frame 1500 starts at 60 s, so the widest span shows exactly the 120 s of
            // that clock. The other two clocks are longer, so none of these clicks falls outside
            // the video.
            timeline.SetFrame(1500);
            for (int x = 0; x < 1920; x += 7) {
                const double px = x + 0.5;  // a pointer in the middle of a pixel
                const int32_t frame = timeline.FrameAtX(px);
                const double t = timeline.TimeAt(px);
                // The frame is checked by its start and the next one's, not by counting. At 120 s
                // over 1920 px a pixel is 62.5 ms, longer than a frame, so neighbouring pointers
                // can skip frames.
                ASSERT_LE(c.clock.frameTime(frame), t + 1e-9) << x;
                ASSERT_GT(c.clock.frameTime(frame + 1), t) << x;
            }
            // Just right of a frame's start is that frame, just left of it the one before.
            const double start = timeline.XOf(c.clock.frameTime(1510));
            // Even at the widest span 0.01 px is only 0.6 ms, far less than the shortest frame of
            // 30 ms, so the step left can reach no further than frame 1509.
            EXPECT_EQ(timeline.FrameAtX(start + 0.01), 1510);
            EXPECT_EQ(timeline.FrameAtX(start - 0.01), 1509);
        }
    }

    // Outside the video a click goes to its first or last frame.
    SoundTimeline timeline;
    timeline.SetClock(FrameClock::Constant(100, 25));
    timeline.SetWidth(1000);
    timeline.SetFrame(0);
    EXPECT_EQ(timeline.FrameAtX(10), 0);
    timeline.SetFrame(99);
    EXPECT_EQ(timeline.FrameAtX(990), 99);
}

TEST(SoundTimeline, FramesGetTicksOnceTheyAreFourPixelsApart)
{
    struct Case {
        double span;
        int width;
        size_t ticks;  // 25 fps, all frames in view
    };
    // Pixels a frame are width / span / 25: 1000 px over 2 s gives 20 and over 10 s exactly 4,
    // which still gets ticks. 999 px over 10 s gives 3.996 and gets none. The counts include both
    // edges: 2 s is 50 frames and 51 ticks.
    for (const Case& c :
         {Case{2, 1000, 51}, Case{10, 1000, 251}, Case{15, 1000, 0}, Case{10, 999, 0}, Case{120, 1920, 0}}) {
        SCOPED_TRACE(std::to_string(c.span) + " s over " + std::to_string(c.width));
        SoundTimeline timeline;
        timeline.SetClock(FrameClock::Constant(100000, 25));
        timeline.SetWidth(c.width);
        timeline.SetSpan(c.span);
        // Frame 5000 is at 200 s of 4000 s, so no view here reaches an end of the video.
        timeline.SetFrame(5000);
        const std::vector<double> ticks = timeline.FrameTicks();
        EXPECT_EQ(ticks.size(), c.ticks);
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i], 0);
            EXPECT_LE(ticks[i], c.width);
            if (i > 0) {
                EXPECT_NEAR(ticks[i] - ticks[i - 1], c.width / c.span / 25, 1e-6);
            }
        }
        if (!ticks.empty()) {  // one falls on the cursor
            EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(),
                                    [&](double x) { return std::abs(x - timeline.CursorX()) < 1e-9; }));
        }
    }

    // Only frames of the video get ticks.
    SoundTimeline timeline;
    timeline.SetClock(FrameClock::Constant(10, 25));
    timeline.SetWidth(1000);
    timeline.SetSpan(2);
    timeline.SetFrame(0);
    // The view runs from -1 s to 1 s and the video from 0 to 0.4 s. The end of frame 9 gets no
    // tick, or there would be 11.
    EXPECT_EQ(timeline.FrameTicks().size(), 10u);
}

TEST(SoundTimeline, TheZoomStepsFromTwoSecondsToTwoMinutes)
{
    SoundTimeline timeline;
    // The second 2 is a zoom at the closest step, which leaves the span as it is.
    const double in[] = {7, 5, 3, 2, 2};
    for (double expected : in) {
        timeline.Zoom(1);
        EXPECT_DOUBLE_EQ(timeline.Span(), expected);
    }
    // Zoom returns whether the span changed. One that overshoots, like the -20 below, still
    // returns true because it moved before stopping at 120.
    EXPECT_FALSE(timeline.Zoom(1));
    EXPECT_TRUE(timeline.Zoom(-4));
    EXPECT_DOUBLE_EQ(timeline.Span(), 10);
    EXPECT_TRUE(timeline.Zoom(-20));
    EXPECT_DOUBLE_EQ(timeline.Span(), 120);
    EXPECT_FALSE(timeline.Zoom(-1));

    timeline.SetSpan(1);
    EXPECT_DOUBLE_EQ(timeline.Span(), 2);
    timeline.SetSpan(500);
    EXPECT_DOUBLE_EQ(timeline.Span(), 120);
    timeline.SetSpan(8);  // between two steps: the next one either way
    timeline.Zoom(1);
    EXPECT_DOUBLE_EQ(timeline.Span(), 7);
    timeline.SetSpan(8);
    timeline.Zoom(-1);
    EXPECT_DOUBLE_EQ(timeline.Span(), 10);
}

TEST(SoundTimeline, FramesOutsideTheVideoGoOnAtItsPace)
{
    SoundTimeline timeline;
    timeline.SetClock(FrameClock::Constant(100, 25));
    EXPECT_DOUBLE_EQ(timeline.Clock().TimeOf(150), 6.0);
    EXPECT_DOUBLE_EQ(timeline.Clock().TimeOf(-25), -1.0);
    EXPECT_EQ(timeline.FrameAtTime(6.01), 150);
    // -0.99 s is -24.75 frames, which must round down to -25; cutting off the fraction would give
    // -24. Unlike FrameAtX, FrameAtTime does not limit its result to the video.
    EXPECT_EQ(timeline.FrameAtTime(-0.99), -25);
    EXPECT_EQ(timeline.FrameAtTime(2.01), 50);
}

TEST(SoundTimeline, TheSpanIsNamedInSecondsAndMinutes)
{
    // Rounding to tenths comes before the choice of unit: 59.96 becomes 60.0 and so "1 min", not
    // "60 s".
    const std::pair<double, const char*> cases[] = {
        {2, "2 s"}, {7.5, "7.5 s"}, {10, "10 s"}, {59.96, "1 min"}, {90, "1 min 30 s"}, {120, "2 min"}, {0.04, "0 s"},
    };
    for (auto [seconds, text] : cases)
        EXPECT_EQ(SpanText(seconds), text) << seconds;
}

}  // namespace
}  // namespace cuemender
