// SPDX-License-Identifier: GPL-3.0-or-later
// Frame timing: frames and times both ways, from a constant rate and from a video's index.
#include "common/error.h"
#include "subtitle/frame_timing.h"

#include <gtest/gtest.h>

using namespace cuemender;

namespace {

TEST(FrameTiming, WithoutVideoIs25FramesASecondAndSaysSo)
{
    const FrameTiming none;
    EXPECT_TRUE(none.Assumed());
    EXPECT_DOUBLE_EQ(none.Seconds(25), 1.0);
    EXPECT_EQ(none.FrameAt(1000), 25);
    EXPECT_EQ(none.Milliseconds(-3), -120);
    EXPECT_FALSE(FrameTiming::Constant(25).Assumed());
    EXPECT_THROW(FrameTiming::Constant(0), Error);
}

TEST(FrameTiming, ATimeIsShownFromTheFirstFrameAtOrAfterIt)
{
    // As a player shows a cue: from the first frame starting at or after its time, a frame start
    // rounded to the millisecond counting as that frame's.
    const FrameTiming ntsc = FrameTiming::Constant(24000.0 / 1001.0);                  // frame 1 at 41.708 ms
    const FrameTiming index = FrameTiming::FromFrameTimes({0.0, 0.1, 0.3, 0.3, 0.6});  // frame 2 has no length
    struct Case {
        const char* what;
        const FrameTiming& timing;
        int64_t ms;
        int32_t frame;
    } const cases[] = {
        {"on a frame's start", FrameTiming(), 1000, 25},
        {"just before it", FrameTiming(), 999, 25},
        {"just after it", FrameTiming(), 1001, 26},
        {"the first film cue", FrameTiming(), 124016, 3101},
        {"at 0", FrameTiming(), 0, 0},
        {"before frame 0", FrameTiming(), -30, 0},
        {"a start rounded up", ntsc, 42, 1},
        {"a start rounded up, a millisecond before", ntsc, 41, 1},
        {"a millisecond after a rounded start", ntsc, 43, 2},
        {"inside a frame of the index", index, 50, 1},
        {"on a frame of no length", index, 300, 3},
        {"before a frame of no length", index, 299, 3},
        {"past the index", index, 700, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.timing.FrameAt(c.ms), c.frame) << c.what;
}

TEST(FrameTiming, AFrameTurnedIntoATimeAndBackIsTheSameFrame)
{
    std::vector<double> vfr;  // 30000/1001 with a jump and two equal stamps
    for (int i = 0; i < 500; ++i)
        vfr.push_back(i * 1001.0 / 30000.0 + (i >= 250 ? 0.5 : 0.0));
    vfr[100] = vfr[99];
    const FrameTiming timings[] = {
        FrameTiming(),
        FrameTiming::Constant(24000.0 / 1001.0),
        FrameTiming::Constant(50),
        FrameTiming::FromFrameTimes(vfr),
    };
    for (const FrameTiming& timing : timings) {
        // Frames from 0: times before frame 0 are never written.
        for (int32_t frame = 0; frame < 700; ++frame) {
            if (frame == 99)
                continue;  // a frame of no length: its time belongs to the next
            ASSERT_EQ(timing.FrameAt(timing.Milliseconds(frame)), frame) << frame;
        }
    }
}

TEST(FrameTiming, FromTheIndexInterpolatesWithinFramesAndContinuesAtTheMeanSpacing)
{
    // Frames at 0, 0.1, 0.3, 0.6: a mean spacing of 0.2 s.
    const FrameTiming timing = FrameTiming::FromFrameTimes({0.0, 0.1, 0.3, 0.6});
    struct Case {
        double frame, seconds;
    } const cases[] = {
        {0, 0.0}, {0.5, 0.05}, {1.5, 0.2}, {2.5, 0.45}, {3, 0.6}, {4, 0.8}, {-1, -0.2},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(timing.Seconds(c.frame), c.seconds, 1e-12) << c.frame;
        EXPECT_NEAR(timing.Position(c.seconds), c.frame, 1e-12) << c.seconds;
    }
    EXPECT_EQ(timing.FrameAt(100), 1);
    EXPECT_EQ(timing.FrameAt(299), 2);
    EXPECT_EQ(timing.FrameAt(300), 2);
    EXPECT_EQ(timing.FrameAt(301), 3);
    EXPECT_EQ(timing.FrameAt(-201), -1);
    // Fewer than two frames: the assumed rate.
    EXPECT_DOUBLE_EQ(FrameTiming::FromFrameTimes({}).Seconds(50), 2.0);
    EXPECT_DOUBLE_EQ(FrameTiming::FromFrameTimes({0.0}).Seconds(50), 2.0);
}

}  // namespace
