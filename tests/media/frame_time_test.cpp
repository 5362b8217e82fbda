// SPDX-License-Identifier: GPL-3.0-or-later
// From a time to the frame on screen then: the inverse of the frames' times, in every container
// kind, on the frames' own times, between them, and on the nominal times a clock at the frame
// rate gives (which the timestamps of a millisecond clock round).
#include "tests/media/player_test_util.h"

#include <gtest/gtest.h>

namespace cuemender::test {
namespace {

TEST(FrameTime, FrameAtTimeIsTheFrameShownAtThatTime)
{
    struct Case {
        VideoKind kind;
        int fps;
    };
    MediaPlayer player;
    for (const Case& c : {Case{VideoKind::Mpeg4Avi, 25}, Case{VideoKind::XvidPackedAvi, 25},
                          Case{VideoKind::Mpeg2Ps, 25}, Case{VideoKind::H264Mkv, 30}, Case{VideoKind::H264Mp4, 24},
                          Case{VideoKind::H264Ts, 25}, Case{VideoKind::SoundOnly, 25}}) {
        SCOPED_TRACE(KindName(c.kind));
        FixtureOptions options;
        options.fps = c.fps;
        OpenFixture(player, MakeVideoFixture(c.kind, 120, options));
        const int last = player.Length() - (player.HasPicture() ? 1 : 0);
        for (int n = 0; n < last; ++n) {
            const double at = player.FrameTime(n), next = player.FrameTime(n + 1);
            ASSERT_EQ(player.FrameAtTime(at), n);
            ASSERT_EQ(player.FrameAtTime(at + (next - at) * 0.75), n);
            ASSERT_EQ(player.FrameAtTime(double(n) / c.fps), n);
            if (n > 0) {
                ASSERT_EQ(player.FrameAtTime(at - (next - at) * 0.25), n - 1);
            }
        }
        EXPECT_EQ(player.FrameAtTime(-1.0), 0);
        EXPECT_EQ(player.FrameAtTime(1e6), last);
    }
    player.Close();
    EXPECT_THROW((void)player.FrameAtTime(0), Error);
}

TEST(FrameTime, TimingHoldsEveryFrameTimeOfTheFileOpen)
{
    MediaPlayer player;
    for (const VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::H264Mkv, VideoKind::H264Ts, VideoKind::SoundOnly}) {
        SCOPED_TRACE(KindName(kind));
        OpenFixture(player, MakeVideoFixture(kind, 60));
        const std::shared_ptr<const VideoTiming> timing = player.Timing();
        EXPECT_EQ(timing, player.Timing());  // read once for the file
        ASSERT_EQ(timing->Length(), player.Length());
        EXPECT_EQ(timing->frameRate, player.FrameRate());
        EXPECT_EQ(timing->origin, player.FirstFrameSeconds());
        for (int n = 0; n <= player.Length(); ++n)
            ASSERT_EQ(timing->TimeOf(n), player.FrameTime(n)) << n;
        const int length = player.Length();
        player.Close();
        EXPECT_EQ(timing->Length(), length);  // still whole once the file is closed
        EXPECT_THROW((void)player.Timing(), Error);
    }
}

}  // namespace
}  // namespace cuemender::test
