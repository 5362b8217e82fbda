// SPDX-License-Identifier: GPL-3.0-or-later
// The decoded-frame cache keeps within its budget and keeps the frames nearest the focus.
#include "media/frame_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace cuemender::media {
namespace {

PicturePtr MakePicture()
{
    FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = 64;
    frame->height = 64;
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    return std::make_shared<const Picture>(std::move(frame));
}

TEST(FrameCache, KeepsTheFramesNearestTheFocusWithinItsBudget)
{
    std::vector<PicturePtr> pictures;
    for (int f = 0; f <= 200; ++f)
        pictures.push_back(MakePicture());
    const auto picture = [&](int f) { return pictures[f]; };
    FrameCache cache(picture(0)->Bytes() * 10);
    cache.SetFocus(100);
    for (int f = 0; f <= 100; ++f)  // a group decoded up to the frame asked for
        cache.Put(f, picture(f));
    EXPECT_EQ(cache.Count(), 10u);
    EXPECT_LE(cache.PeakBytes(), cache.Budget());
    EXPECT_TRUE(cache.Contains(91));
    EXPECT_TRUE(cache.Contains(100));
    EXPECT_FALSE(cache.Contains(90));

    cache.SetFocus(97);
    cache.Put(101, picture(101));  // nearer than 91, which goes
    EXPECT_FALSE(cache.Contains(91));
    EXPECT_TRUE(cache.Contains(101));
    cache.Put(200, picture(200));  // farther than everything held: not kept
    EXPECT_FALSE(cache.Contains(200));
    EXPECT_EQ(cache.Get(95), picture(95));
    EXPECT_EQ(cache.Get(5), nullptr);

    cache.SetBudget(picture(0)->Bytes() * 3);
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_TRUE(cache.Contains(96) && cache.Contains(97) && cache.Contains(98));
    cache.SetBudget(0);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    cache.Put(1, picture(1));
    EXPECT_EQ(cache.Count(), 0u);
}

// Empty AVI chunks show the picture before them again: one picture, many frames, charged once.
TEST(FrameCache, APictureInSeveralFramesIsChargedOnce)
{
    const PicturePtr repeated = MakePicture(), other = MakePicture();
    const std::size_t size = repeated->Bytes();
    FrameCache cache(size * 2);
    cache.SetFocus(0);
    for (int f = 0; f < 50; ++f)
        cache.Put(f, repeated);
    EXPECT_EQ(cache.Count(), 50u);
    EXPECT_EQ(cache.Bytes(), size);
    cache.Put(50, other);
    EXPECT_EQ(cache.Bytes(), 2 * size);
    EXPECT_EQ(cache.Count(), 51u);
    cache.Put(3, other);  // replaces one frame of the repeated picture
    for (int f = 4; f < 50; ++f)
        cache.Remove(f);
    EXPECT_EQ(cache.Bytes(), 2 * size);  // frames 0 to 2 still hold it
    cache.Remove(0), cache.Remove(1), cache.Remove(2);
    EXPECT_EQ(cache.Bytes(), size);
    EXPECT_EQ(cache.Count(), 2u);
}

// Work ahead asks before decoding whether the cache would keep a frame: the answer is what Put does.
TEST(FrameCache, WouldKeepTellsWhatPutDoes)
{
    const PicturePtr shared = MakePicture();
    const std::size_t size = shared->Bytes();
    const auto fill = [&](FrameCache& cache) {
        cache.SetFocus(100);
        for (int f = 91; f <= 97; ++f)
            cache.Put(f, MakePicture());
        cache.Put(98, shared), cache.Put(99, shared), cache.Put(100, shared);  // one picture, charged once
    };
    for (const std::size_t budget : {size * 8, size * 9}) {
        for (const int frame : {80, 90, 91, 95, 101, 104, 105, 108, 109, 110, 120}) {
            FrameCache asked(budget), put(budget);
            fill(asked);
            fill(put);
            const bool answer = asked.WouldKeep(frame, size);
            put.Put(frame, MakePicture());
            EXPECT_EQ(answer, put.Contains(frame)) << "frame " << frame << ", room for " << budget / size;
        }
    }
    FrameCache empty(size);
    EXPECT_TRUE(empty.WouldKeep(5, size));
    EXPECT_FALSE(empty.WouldKeep(5, size + 1));
}

// Images for the display are charged with their pictures, and only the frames near the focus
// keep them, so that the decoded frames a step back needs keep their room.
TEST(FrameCache, ImagesAreChargedAndKeptOnlyNearTheFocus)
{
    std::vector<PicturePtr> pictures;
    for (int f = 0; f < 100; ++f)
        pictures.push_back(MakePicture());
    FrameCache cache(std::size_t{16} << 20);
    cache.SetImageSize(QSize(64, 64));  // 16 KiB images: the reach is at its most
    const int reach = cache.ReadyReach();
    EXPECT_EQ(reach, 8);
    for (int f = 0; f < 100; ++f) {
        cache.SetFocus(f);
        cache.Put(f, pictures[f]);
        ASSERT_TRUE(cache.MakeReady(pictures[f]));
        EXPECT_TRUE(cache.Ready(*pictures[f]));
    }
    std::size_t held = 0;
    for (int f = 0; f < 100; ++f) {
        EXPECT_EQ(pictures[f]->HasImage(), f >= 99 - reach) << f;
        held += cache.Contains(f) ? pictures[f]->Bytes() : 0;
    }
    EXPECT_EQ(cache.Bytes(), held);
    EXPECT_LE(cache.PeakBytes(), cache.Budget());
}

}  // namespace
}  // namespace cuemender::media
