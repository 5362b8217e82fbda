// SPDX-License-Identifier: GPL-3.0-or-later
// A picture reached by a jump is the very picture reached by stepping to it, pixel for pixel,
// although a jump leaves out the pictures it will not keep; and what the cache holds after
// jumps is right for every frame it holds.
#include "media/frame_cache.h"
#include "media/frame_server.h"
#include "media/video_decoder.h"
#include "tests/media/picture_hash.h"
#include "tests/media/player_test_util.h"
#include "tests/media/video_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace cuemender::test {
namespace {

constexpr int kFrames = 1100;

struct Server {
    explicit Server(const std::string& path, std::size_t budget)
        : decoder(path, path), index(decoder.Scan({})), cache(budget), server(decoder, index, cache)
    {
    }
    media::PicturePtr Get(int frame, bool leaveRunUp = false)
    {
        cache.SetFocus(frame);
        return server.Get(frame, leaveRunUp);
    }
    media::VideoDecoder decoder;
    media::FrameIndex index;
    media::FrameCache cache;
    media::FrameServer server;
};

// The pixels of every frame of the file, stepped through from the first.
std::vector<uint64_t> SteppedPixels(const std::string& path)
{
    std::vector<uint64_t> stepped;
    Server stepper(path, media::FrameCache::kDefaultBudget);
    for (int f = 0; f < stepper.index.Count(); ++f)
        stepped.push_back(PixelsOf(*stepper.Get(f)));
    return stepped;
}

class JumpPictures : public ::testing::TestWithParam<VideoKind> {};

TEST_P(JumpPictures, SameAsSteppedToWhateverTheCacheKeeps)
{
    const std::string path = MakeVideoFixture(GetParam(), kFrames);
    const std::vector<uint64_t> stepped = SteppedPixels(path);
    const int last = static_cast<int>(stepped.size()) - 1;
    // Ends and starts of groups, their middles, forward and back.
    const std::vector<int> targets{last, 900, 760, 499, 501, 249, 250, 251, 1000, 24, 12, 620, 3, last - 1};
    for (const int held : {0, 1, 12, 60}) {
        SCOPED_TRACE("pictures the cache holds: " + std::to_string(held));
        Server jumper(path, 0);
        const std::size_t bytes = jumper.Get(0)->Bytes();
        jumper.cache.SetBudget(held * bytes);
        for (const int target : targets) {
            ASSERT_EQ(PixelsOf(*jumper.Get(target)), stepped[target]) << "jump to " << target;
            for (int f = 0; f <= last; ++f) {
                if (const media::PicturePtr kept = jumper.cache.Get(f)) {
                    ASSERT_EQ(PixelsOf(*kept), stepped[f]) << "frame " << f << " held after the jump to " << target;
                }
            }
        }
    }
}

// A jump that leaves the frames before it to be decoded later shows the same picture, and the
// frames filled in after it (as work ahead does) are the right ones, nearest the jump first.
TEST_P(JumpPictures, LeavingTheRunUpAndFillingItInLater)
{
    const std::string path = MakeVideoFixture(GetParam(), kFrames);
    const std::vector<uint64_t> stepped = SteppedPixels(path);
    const int last = static_cast<int>(stepped.size()) - 1;
    Server jumper(path, 0);
    const std::size_t bytes = jumper.Get(0)->Bytes();
    jumper.cache.SetBudget(40 * bytes);
    for (const int target : {900, 499, 501, 250, 251, 1000, 24, 620, last}) {
        ASSERT_EQ(PixelsOf(*jumper.Get(target, true)), stepped[target]) << "jump to " << target;
        const int key = jumper.index.KeyPoints()[jumper.index.KeyPointFor(target)].frame;
        if (target > key) {
            jumper.server.Fill(key, target - 1, -1);
            ASSERT_TRUE(jumper.cache.Contains(target - 1)) << "after the jump to " << target;
        }
        for (int f = 0; f <= last; ++f) {
            if (const media::PicturePtr kept = jumper.cache.Get(f)) {
                ASSERT_EQ(PixelsOf(*kept), stepped[f]) << "frame " << f << " held after the jump to " << target;
            }
        }
        ASSERT_EQ(PixelsOf(*jumper.Get(target + (target < last ? 1 : 0))), stepped[target + (target < last ? 1 : 0)])
            << "step on from " << target;
    }
}

// Where the container times every packet (or the codec's B-frames are never references, in
// AVI), a jump into a group decodes fewer pictures than the frames between its key picture and
// the frame asked for.
TEST(JumpPictures, LeavesOutUnreferencedPicturesItWillNotKeep)
{
    for (const VideoKind kind :
         {VideoKind::H264Mkv, VideoKind::H264Mp4, VideoKind::Mpeg4Avi, VideoKind::XvidPackedAvi}) {
        Server jumper(MakeVideoFixture(kind, kFrames), 0);
        jumper.Get(0);
        const long before = jumper.server.stats().decoded;
        jumper.Get(499);
        EXPECT_LT(jumper.server.stats().decoded - before, 200) << KindName(kind);  // 250 frames from the key
    }
}

// Leaving the frames before it to work ahead, a jump decodes only the reference pictures on the
// way, whatever the cache would keep.
TEST(JumpPictures, LeavingTheRunUpDecodesOnlyWhatTheFrameNeeds)
{
    for (const VideoKind kind : {VideoKind::H264Mkv, VideoKind::H264Mp4}) {
        Server kept(MakeVideoFixture(kind, kFrames), media::FrameCache::kDefaultBudget);
        Server left(MakeVideoFixture(kind, kFrames), media::FrameCache::kDefaultBudget);
        kept.Get(0);
        left.Get(0);
        const long keptBefore = kept.server.stats().decoded, leftBefore = left.server.stats().decoded;
        kept.Get(499);
        left.Get(499, true);
        EXPECT_LT(left.server.stats().decoded - leftBefore, kept.server.stats().decoded - keptBefore) << KindName(kind);
        EXPECT_LT(left.cache.Count(), kept.cache.Count()) << KindName(kind);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, JumpPictures, ::testing::ValuesIn(kPictureKinds), KindCaseName);

}  // namespace
}  // namespace cuemender::test
