// The decoded-frame cache keeps within its budget and keeps the frames nearest the focus.
#include "media/frame_cache.h"

#include <gtest/gtest.h>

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
    const PicturePtr picture = MakePicture();
    FrameCache cache(picture->Bytes() * 10);
    cache.SetFocus(100);
    for (int f = 0; f <= 100; ++f)  // a group decoded up to the frame asked for
        cache.Put(f, picture);
    EXPECT_EQ(cache.Count(), 10u);
    EXPECT_LE(cache.PeakBytes(), cache.Budget());
    EXPECT_TRUE(cache.Contains(91));
    EXPECT_TRUE(cache.Contains(100));
    EXPECT_FALSE(cache.Contains(90));

    cache.SetFocus(97);
    cache.Put(101, picture);  // nearer than 91, which goes
    EXPECT_FALSE(cache.Contains(91));
    EXPECT_TRUE(cache.Contains(101));
    cache.Put(200, picture);  // farther than everything held: not kept
    EXPECT_FALSE(cache.Contains(200));
    EXPECT_EQ(cache.Get(95), picture);
    EXPECT_EQ(cache.Get(5), nullptr);

    cache.SetBudget(picture->Bytes() * 3);
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_TRUE(cache.Contains(96) && cache.Contains(97) && cache.Contains(98));
    cache.SetBudget(0);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    cache.Put(1, picture);
    EXPECT_EQ(cache.Count(), 0u);
}

}  // namespace
}  // namespace cuemender::media
