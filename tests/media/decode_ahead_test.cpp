// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding ahead while stepping: the previous group is ready in the cache before the steps reach
// it, its frames are the right ones, a jump stops the work, the budget and the frames around the
// position are respected, and closing never waits on it.
#include "media/decode_ahead.h"
#include "media/frame_cache.h"
#include "media/picture_source.h"
#include "media/video_decoder.h"
#include "tests/media/player_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace cuemender::test {
namespace {

constexpr int kFrames = 1100;
constexpr int kPatienceMs = 30000;

std::vector<int> KeyFrames(const std::string& path)
{
    media::VideoDecoder decoder(path, path);
    const media::FrameIndex index = decoder.Scan({});
    std::vector<int> frames;
    for (const media::KeyPoint& key : index.KeyPoints())
        frames.push_back(key.frame);
    return frames;
}

// Moves by Step or Back to `target` in one command, as the position bar does.
void MoveTo(MediaPlayer& player, int target)
{
    const int from = player.Position();
    player.SetFrames(std::abs(target - from));
    target > from ? player.Step() : player.Back();
    player.SetFrames(1);
}

bool WaitIdle(const MediaPlayer& player)
{
    return WaitFor([&] { return !player.MediaStats().aheadBusy; }, kPatienceMs);
}

TEST(DecodeAhead, StepsBackIntoThePreviousGroupAreServedFromTheCache)
{
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::XvidPackedAvi, VideoKind::Mpeg2Ps, VideoKind::H264Mkv,
                           VideoKind::Mpeg1Es, VideoKind::H264MkvJoinedKeys}) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = MakeVideoFixture(kind, kFrames);
        const std::vector<int> keys = KeyFrames(path);
        size_t k = 1;
        while (k + 1 < keys.size() && keys[k] < 400)
            ++k;
        const int start = keys[k], previous = keys[k - 1];
        ASSERT_GT(start - previous, 1);
        MediaPlayer player;
        OpenFixture(player, path);
        MoveTo(player, start + 2);
        player.Back();
        player.Back();  // on the group's first frame
        ASSERT_EQ(player.Position(), start);
        ASSERT_TRUE(WaitIdle(player));
        EXPECT_GE(player.MediaStats().aheadDecoded, start - previous);

        const long hits = player.MediaStats().cacheHits;
        for (int p = start - 1; p >= previous; --p) {
            player.Back();
            ASSERT_EQ(player.Position(), p);
            ASSERT_EQ(ShownIndex(player), ExpectedIndexAt(kind, p)) << "at position " << p;
        }
        EXPECT_EQ(player.MediaStats().cacheHits - hits, start - previous);
    }
}

TEST(DecodeAhead, AJumpStopsTheWorkUnderWay)
{
    FixtureOptions longGroups;
    longGroups.gop = 1000;
    MediaPlayer player;
    OpenFixture(player, MakeVideoFixture(VideoKind::H264Mkv, kFrames, longGroups));
    MoveTo(player, 1001);
    ASSERT_TRUE(WaitIdle(player));
    const long before = player.MediaStats().decoded;
    player.Back();  // onto the key frame at 1000: the 1000 frames before it are wanted next
    ASSERT_TRUE(WaitFor([&] { return player.MediaStats().decoded > before + 20; }, kPatienceMs));
    player.Previous();
    EXPECT_EQ(ShownIndex(player), 0);
    ASSERT_TRUE(WaitIdle(player));
    const MediaPlayer::Stats stopped = player.MediaStats();
    EXPECT_LT(stopped.decoded - before, 1000);
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(player.MediaStats().decoded, stopped.decoded);
    EXPECT_EQ(player.MediaStats().aheadDecoded, stopped.aheadDecoded);
    EXPECT_FALSE(player.MediaStats().aheadBusy);
}

// A jump shows its frame without the frames before it; the steps back after it show the right
// frames, whether they come before the work ahead has filled them in or after.
TEST(DecodeAhead, StepsBackAfterAJumpAreExactBeforeAndAfterTheWorkFillsThem)
{
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::Mpeg2Ps, VideoKind::H264Mkv, VideoKind::H264Mp4}) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = MakeVideoFixture(kind, kFrames);
        MediaPlayer player;
        OpenFixture(player, path);
        for (const bool settled : {false, true}) {
            for (const int target : {620, 380, 870}) {
                MoveTo(player, target);
                if (settled) {
                    ASSERT_TRUE(WaitIdle(player));
                }
                const long hits = player.MediaStats().cacheHits;
                for (int p = target - 1; p >= target - 12; --p) {
                    player.Back();
                    ASSERT_EQ(player.Position(), p);
                    ASSERT_EQ(ShownIndex(player), ExpectedIndexAt(kind, p)) << "at position " << p;
                }
                if (settled) {
                    EXPECT_EQ(player.MediaStats().cacheHits - hits, 12) << "after the jump to " << target;
                }
            }
        }
    }
}

// With room for 40 pictures and the position 25 frames back from the last one decoded, the work
// ahead brings in frames before the position only in exchange for the farthest ones after it.
TEST(DecodeAhead, KeepsToTheBudgetAndTheFramesAroundThePosition)
{
    const VideoKind kind = VideoKind::H264Mkv;
    const std::string path = MakeVideoFixture(kind, kFrames);
    auto decoder = std::make_unique<media::VideoDecoder>(path, path);
    media::FrameIndex index = decoder->Scan({});
    std::vector<media::FramePtr> first;
    decoder->Seek(index.KeyPoints().front());
    ASSERT_TRUE(decoder->Decode(first));
    const std::size_t budget = 40 * media::Picture(std::move(first.front())).Bytes();
    media::FrameCache cache(budget);
    media::PictureSource source(std::move(decoder), std::move(index), cache);
    media::DecodeAhead ahead(source, cache);

    const int jumped = 600, shown = 575;  // in the group of 500 to 749
    cache.SetFocus(jumped);
    ASSERT_TRUE(source.Get(jumped));
    ASSERT_TRUE(cache.Contains(jumped) && cache.Contains(jumped - 39) && !cache.Contains(jumped - 40));

    cache.SetFocus(shown);
    ahead.Follow(shown, media::Direction::Back);
    const auto idle = [&] { return !ahead.stats().busy; };
    for (int i = 0; i < kPatienceMs / 10 && !idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(idle());

    EXPECT_GT(ahead.stats().decoded, 0);
    EXPECT_LE(cache.PeakBytes(), budget);
    EXPECT_LE(cache.Count(), 40u);
    media::PictureConverter converter;
    for (int f = shown - 18; f <= shown + 18; ++f) {
        const media::PicturePtr held = cache.Get(f);
        ASSERT_TRUE(held) << "frame " << f << " was evicted";
        EXPECT_EQ(ReadFrameIndex(converter.Convert(*held, held->NaturalSize())), ExpectedIndexAt(kind, f));
    }
}

TEST(DecodeAhead, ClosingRightAfterAStepNeverWaitsForTheWork)
{
    const std::string path = MakeVideoFixture(VideoKind::Mpeg4Avi, 300);
    for (int i = 0; i < 100; ++i) {
        MediaPlayer player;
        OpenFixture(player, path);
        if (i % 10 == 9)
            player.SetDecodeAhead(false);
        MoveTo(player, 200);
        player.Back();
        if (i % 10 == 9) {
            EXPECT_EQ(player.MediaStats().aheadDecoded, 0);
            EXPECT_FALSE(player.MediaStats().aheadBusy);
            player.SetDecodeAhead(true);
            player.Back();
        }
        if (i % 2 == 0)
            player.Close();  // otherwise the player goes with the work under way
    }
}

}  // namespace
}  // namespace cuemender::test
