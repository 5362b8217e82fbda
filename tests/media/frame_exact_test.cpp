// SPDX-License-Identifier: GPL-3.0-or-later
// The frame a player shows is the frame number it reports, in every container kind, at the
// start, the middle, the end and after any move.
#include "tests/media/matroska_rewrite.h"
#include "tests/media/player_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace cuemender::test {
namespace {

constexpr int kFrames = 1100;

class FrameExact : public ::testing::TestWithParam<VideoKind> {
protected:
    void SetUp() override
    {
        kind = GetParam();
        OpenFixture(player, MakeVideoFixture(kind, kFrames));
        length = player.Length();
    }

    // Moves by Step or Back to `target` in one command, as the position bar does.
    void MoveTo(int target)
    {
        const int from = player.Position();
        player.SetFrames(std::abs(target - from));
        if (target > from)
            player.Step();
        else
            player.Back();
        player.SetFrames(1);
    }

    void ExpectShows(int position)
    {
        ASSERT_EQ(player.Position(), position);
        ASSERT_EQ(ShownIndex(player), ExpectedIndexAt(kind, std::min(position, length - 1)))
            << "at position " << position;
    }

    VideoKind kind{};
    MediaPlayer player;
    int length = 0;
};

TEST_P(FrameExact, OpensAtFrameZeroWithEveryFrameCounted)
{
    EXPECT_EQ(length, ExpectedLength(kind, kFrames));
    EXPECT_EQ(player.Mode(), MediaMode::Stopped);
    EXPECT_EQ(player.Frames(), length / 10);
    EXPECT_TRUE(player.HasPicture());
    EXPECT_EQ(player.DisplayRect(), QRect(0, 0, 320, 240));
    ExpectShows(0);
}

TEST_P(FrameExact, StepsThroughEveryFrameForwardThenBack)
{
    player.SetFrames(1);
    for (int p = 1; p <= length; ++p) {
        player.Step();
        ExpectShows(p);
    }
    player.Step();  // at the end: back to 0, then one frame on
    ExpectShows(1);
    player.Previous();
    for (int p = 0; p < length; ++p)
        player.Step();
    for (int p = length - 1; p >= 0; --p) {
        player.Back();
        ExpectShows(p);
    }
    player.Back();  // no further than 0
    ExpectShows(0);
}

TEST_P(FrameExact, BackStepsAfterAJumpDecodeEachGroupOnlyOnce)
{
    MoveTo(length - 1);
    const long decodedBefore = player.MediaStats().decoded;
    for (int p = length - 2; p >= length - 301; --p) {
        player.Back();
        ExpectShows(p);
    }
    // 300 back steps over at most a few groups of pictures (at most 250 frames each): every
    // group decoded about once, not once per step.
    EXPECT_LT(player.MediaStats().decoded - decodedBefore, 300 + 2 * 250);
}

TEST_P(FrameExact, StepsByManyFramesAndJumps)
{
    struct Move {
        bool forward;
        int frames;
    };
    const std::vector<Move> moves = {{true, 7},   {true, 13}, {false, 5},      {true, 1000}, {false, 999},
                                     {true, 250}, {false, 1}, {true, 100000},  {false, 3},   {false, 1000},
                                     {true, 0},   {false, 0}, {false, 100000}, {true, 26},   {false, 2}};
    for (const Move& m : moves) {
        const int from = player.Position();
        player.SetFrames(m.frames);
        m.forward ? player.Step() : player.Back();
        const int expected = m.forward ? std::min(from + m.frames, length) : std::max(from - m.frames, 0);
        ExpectShows(expected);
        EXPECT_EQ(player.Mode(), MediaMode::Stopped);
    }
    player.Previous();
    ExpectShows(0);
}

TEST_P(FrameExact, ExactAfterEverySeekWhenNothingIsCached)
{
    player.SetCacheBudget(0);
    // Jumps in both directions, the last frames, and single steps around key frames.
    std::vector<int> targets = {length - 1, 0, length, 1, length / 2, length / 2 - 1, length - 2, 3, 2};
    unsigned seed = 12345;
    for (int i = 0; i < 16; ++i) {
        seed = seed * 1103515245u + 12345u;
        targets.push_back(static_cast<int>((seed >> 8) % static_cast<unsigned>(length + 1)));
    }
    for (int key : {12, 24, 25, 26, 48, 50, 250, 251}) {
        for (int delta : {2, 1, 0, -1, -2, -3})
            targets.push_back(std::clamp(key + delta, 0, length));
    }
    for (int t : targets) {
        MoveTo(t);
        ExpectShows(t);
    }
    EXPECT_EQ(player.MediaStats().cacheBytes, 0u);
}

TEST_P(FrameExact, AutoRewindOnlyWhenSwitchedOn)
{
    player.SetAutoRewind(false);
    MoveTo(length);
    ExpectShows(length);
    player.Step();
    ExpectShows(length);
    player.SetAutoRewind(true);
    player.SetFrames(5);
    player.Step();
    ExpectShows(5);
}

// The Matroska fixtures have the forms that FFmpeg cannot seek in on its own.
TEST(MatroskaFixtures, HaveNoSeekIndex)
{
    struct Case {
        VideoKind kind;
        int cues;
        int clusters;  // 0: more than one
    };
    for (const Case& c :
         {Case{VideoKind::H264Mkv, 1, 0}, Case{VideoKind::H264MkvPipe, 0, 0}, Case{VideoKind::H264MkvJoined, 0, 1}}) {
        const MatroskaLayout layout = ReadMatroskaLayout(MakeVideoFixture(c.kind, kFrames));
        EXPECT_EQ(layout.cues, c.cues) << KindName(c.kind);
        if (c.clusters > 0)
            EXPECT_EQ(layout.clusters, c.clusters) << KindName(c.kind);
        else
            EXPECT_GT(layout.clusters, 1) << KindName(c.kind);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FrameExact, ::testing::ValuesIn(kPictureKinds), KindCaseName);

}  // namespace
}  // namespace cuemender::test
