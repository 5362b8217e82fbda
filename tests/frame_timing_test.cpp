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
    EXPECT_EQ(none.FrameAt(999), 24);
    EXPECT_EQ(none.Milliseconds(-3), -120);
    EXPECT_FALSE(FrameTiming::Constant(25).Assumed());
    EXPECT_THROW(FrameTiming::Constant(0), Error);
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
    EXPECT_EQ(timing.FrameAt(299), 1);
    EXPECT_EQ(timing.FrameAt(300), 2);
    EXPECT_EQ(timing.FrameAt(-1), -1);
    // Fewer than two frames: the assumed rate.
    EXPECT_DOUBLE_EQ(FrameTiming::FromFrameTimes({}).Seconds(50), 2.0);
    EXPECT_DOUBLE_EQ(FrameTiming::FromFrameTimes({0.0}).Seconds(50), 2.0);
}

}  // namespace
