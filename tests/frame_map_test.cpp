// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/error.h"
#include "resync/frame_map.h"

#include <gtest/gtest.h>

using namespace cuemender;

// Builds the linear map that carries subtitle frames to wanted frames from two point pairs, and
// checks its scale, offset and mapped frames. MakeFrameMap takes both wanted frames first, then
// both subtitle frames. The results fit (frame + offset) * scale with the fraction cut off: (1000
// + 253) * 0.957576 = 1199.84 gives 1199. Errors and wrapping at the ends of the 32-bit range are
// covered too.
TEST(FrameMap, WorkedExampleLandsWhereTheTruncatingMapSays)
{
    FrameMap m = MakeFrameMap(1200, 96000, 1000, 100000);
    EXPECT_EQ(m.FrameOffset, 253);
    EXPECT_EQ(m.FrameScale, -94800.0L / -99000.0L);
    const std::pair<int32_t, int32_t> cases[] = {{0, 242},        {10, 251},      {1000, 1199},   {1050, 1247},
                                                 {2000, 2157},    {2100, 2253},   {50000, 48121}, {50075, 48192},
                                                 {100000, 95999}, {100075, 96071}};
    for (auto [in, out] : cases)
        EXPECT_EQ(MapFrame(m, in), out) << in;

    // Swapping the two points gives the same map.
    FrameMap swapped = MakeFrameMap(96000, 1200, 100000, 1000);
    EXPECT_EQ(swapped.FrameScale, m.FrameScale);
    EXPECT_EQ(swapped.FrameOffset, m.FrameOffset);
}

TEST(FrameMap, ExtendedPrecisionHitsTheWantedFrame)
{
    FrameMap m = MakeFrameMap(3028, 63588, 3439, 86699);
    EXPECT_EQ(m.FrameOffset, 724);
    // The exact product is a whole number, (86699 + 724) * 60560 / 83260 = 63588, so the smallest
    // rounding downwards loses a frame once the fraction is cut.
    EXPECT_EQ(MapFrame(m, 86699), 63588);  // double precision gives 63587
    EXPECT_EQ(MapFrame(m, 86800), 63661);
    EXPECT_EQ(MapFrame(m, 3439), 3028);
    EXPECT_EQ(MapFrame(m, 3500), 3072);
}

TEST(FrameMap, ShiftsAndNegativeResults)
{
    FrameMap shift = MakeFrameMap(1100, 2100, 1000, 2000);
    EXPECT_EQ(shift.FrameScale, 1.0L);
    EXPECT_EQ(shift.FrameOffset, 100);
    EXPECT_EQ(MapFrame(shift, 1050), 1150);

    FrameMap back = MakeFrameMap(10, 1010, 100, 1100);
    EXPECT_EQ(back.FrameOffset, -90);
    EXPECT_EQ(MapFrame(back, 50), -40);
    EXPECT_EQ(MapFrame(back, 60), -30);
}

TEST(FrameMap, DegeneratePointsReportTheFloatingPointError)
{
    struct Case {
        int32_t W1, W2, S1, S2;
        const char* message;
    };
    // Equal subtitle frames divide by zero at the scale. Equal wanted frames give a scale of 0,
    // which fails one step later, at the offset. In both places 0 / 0 is the invalid operation.
    const Case cases[] = {
        {10, 20, 5, 5, "Floating point division by zero"},
        {10, 10, 5, 5, "Invalid floating point operation"},
        {500, 500, 5, 50, "Floating point division by zero"},
        {0, 0, 5, 50, "Invalid floating point operation"},
    };
    for (const auto& c : cases) {
        try {
            MakeFrameMap(c.W1, c.W2, c.S1, c.S2);
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(FrameMap, ExtremeInputsWrapLikeThirtyTwoBitArithmetic)
{
    // W1 - W2 and S1 - S2 wrap; the map stays defined and in range.
    FrameMap m = MakeFrameMap(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX);
    EXPECT_EQ(m.FrameScale, -1.0L);  // the differences wrap to -1 and 1
    EXPECT_NO_THROW(MapFrame(m, INT32_MAX));
    // The differences wrap to -2 and -1, a scale of 2. A line that steep through (0, INT32_MAX)
    // passes below INT32_MIN at this input.
    FrameMap steep = MakeFrameMap(INT32_MAX, INT32_MIN + 1, 0, 1);
    EXPECT_NO_THROW(MapFrame(steep, INT32_MIN));
}
