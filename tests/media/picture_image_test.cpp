// SPDX-License-Identifier: GPL-3.0-or-later
// The images pictures are drawn from: the colour matrix and range each picture is converted
// with, whichever converter takes its format, and the image following the display's size.
#include "media/media_player.h"
#include "media/picture.h"
#include "tests/media/player_test_util.h"
#include "tests/media/video_fixtures.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace cuemender;
using namespace cuemender::test;
using media::ColorCoding;
using media::ColorMatrix;

namespace {

// Follows a picture from its colour tags to the screen. ColorCodingOf is checked alone against a
// table; then Solid builds frames of one colour and a PictureConverter turns them into images
// whose middle pixel must be red. Last, a MediaPlayer steps through a fixture with the frame index
// drawn into its pictures, and the index is read back from a grab of the panel, which covers
// decoding, scaling and drawing together.
TEST(PictureImage, ColorCodingFollowsTheStreamOrItsSize)
{
    struct Case {
        AVColorSpace space;
        AVColorRange range;
        AVPixelFormat format;
        int width, height;
        // The matrix, then whether the values use the full range.
        ColorCoding expected;
    };
    // A matrix named by the stream wins over the size: BT.709 stays Bt709 at 640x480, and BT470BG
    // stays Bt601 at 1920x1080. Without one the size decides, 1080 lines giving Bt709 and 576
    // giving Bt601. Full range comes from the range tag or, where that is unspecified, from a YUVJ
    // format.
    const Case cases[] = {
        {AVCOL_SPC_BT709, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV420P, 640, 480, {ColorMatrix::Bt709, false}},
        {AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P, 1920, 1080, {ColorMatrix::Bt601, false}},
        {AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV420P, 1920, 1080, {ColorMatrix::Bt709, false}},
        {AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV420P, 720, 576, {ColorMatrix::Bt601, false}},
        {AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUVJ420P, 640, 480, {ColorMatrix::Bt601, true}},
        {AVCOL_SPC_SMPTE170M, AVCOL_RANGE_JPEG, AV_PIX_FMT_YUV422P, 640, 480, {ColorMatrix::Bt601, true}},
        {AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, AV_PIX_FMT_YUV420P10LE, 3840, 2160, {ColorMatrix::Bt2020, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(media::ColorCodingOf(c.space, c.range, c.format, c.width, c.height), c.expected)
            << av_get_pix_fmt_name(c.format) << " " << c.width << "x" << c.height;
}

// A picture of one colour in the given format, 8-bit values scaled up for deeper formats.
media::Picture Solid(AVPixelFormat format, AVColorSpace space, AVColorRange range, int y, int u, int v)
{
    media::FramePtr frame = media::AllocFrame();
    frame->format = format;
    frame->width = 64;
    frame->height = 48;
    frame->colorspace = space;
    frame->color_range = range;
    // Format and size have to be set before this call, which works out the planes from them.
    // EXPECT is used because the ASSERT macros need a function that returns void.
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    const bool deep = format == AV_PIX_FMT_YUV420P10LE;
    const int values[3] = {y, u, v};
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma has 24 rows in 4:2:0 and all 48 in 4:4:4.
        const int rows = plane == 0 ? 48 : AV_CEIL_RSHIFT(48, av_pix_fmt_desc_get(format)->log2_chroma_h);
        for (int row = 0; row < rows; ++row) {
            uint8_t* line = frame->data[plane] + row * frame->linesize[plane];
            // A 10-bit sample takes two bytes, so a line holds half as many samples as bytes, and
            // the value is multiplied by 4: 240 becomes 960. Both branches fill the padding too.
            if (deep)
                for (int x = 0; x < frame->linesize[plane] / 2; ++x)
                    reinterpret_cast<uint16_t*>(line)[x] = static_cast<uint16_t>(values[plane] * 4);
            else
                std::fill(line, line + frame->linesize[plane], static_cast<uint8_t>(values[plane]));
        }
    }
    return media::Picture(std::move(frame));
}

TEST(PictureImage, ConvertsWithTheMatrixAndRangeOfThePicture)
{
    struct Case {
        AVPixelFormat format;
        AVColorSpace space;
        AVColorRange range;
        int y, u, v;  // pure red in that coding
    };
    // The luma of red tells the codings apart: 16 + 219 * 0.2126 is about 63 for BT.709, 16 + 219
    // * 0.299 about 81 for BT.601, and 255 * 0.299 about 76 in full range. BT.709 red read with
    // the BT.601 matrix would come out near 234, under the 245 asked for below.
    const Case cases[] = {
        {AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 63, 102, 240},
        {AV_PIX_FMT_YUV420P, AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG, 81, 90, 240},
        {AV_PIX_FMT_YUVJ420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 76, 85, 255},
        {AV_PIX_FMT_YUV444P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 63, 102, 240},
        {AV_PIX_FMT_YUV420P10LE, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 63, 102, 240},  // through swscale
    };
    // One converter takes all the cases, so nothing it keeps from one format, coding or size may
    // show in the next image.
    media::PictureConverter converter;
    for (const Case& c : cases) {
        const media::Picture picture = Solid(c.format, c.space, c.range, c.y, c.u, c.v);
        for (const QSize size : {QSize(64, 48), QSize(32, 24), QSize(96, 72)}) {
            const QImage image = converter.Convert(picture, size);
            ASSERT_EQ(image.size(), size);
            // The picture is of one colour, so scaling must not change this pixel; the margin of
            // 10 is for rounding in the 8-bit values.
            const QColor pixel = image.pixelColor(size.width() / 2, size.height() / 2);
            EXPECT_GE(pixel.red(), 245) << av_get_pix_fmt_name(c.format) << " " << c.space;
            EXPECT_LE(pixel.green(), 10) << av_get_pix_fmt_name(c.format) << " " << c.space;
            EXPECT_LE(pixel.blue(), 10) << av_get_pix_fmt_name(c.format) << " " << c.space;
        }
    }
}

// The panel shows the frame asked for at every size it is given, stepping or not.
TEST(PictureImage, TheDisplayShowsTheFrameAtEverySizeItIsGiven)
{
    MediaPlayer player;
    OpenFixture(player, MakeVideoFixture(VideoKind::H264Mkv, 120, {}));
    QWidget panel;
    panel.resize(400, 300);
    panel.show();
    player.SetDisplay(&panel);
    // The index expected on the panel. Each size moves it by 23 - 5 + 1 = 19, so it ends at 76 and
    // stays well inside the 120 frames.
    int frame = 0;
    for (const QSize size : {QSize(200, 150), QSize(400, 300), QSize(120, 90), QSize(320, 240)}) {
        player.SetDisplayRect(QRect(QPoint(0, 0), size));
        ASSERT_TRUE(WaitFor([&] { return !player.MediaStats().aheadBusy; }, 10000));
        ProcessEvents();
        EXPECT_EQ(ReadFrameIndex(panel.grab(QRect(QPoint(0, 0), size)).toImage()), frame) << size.width();
        for (const int step : {23, -5, 1}) {
            // The count has no sign; the direction is in the choice of Step or Back.
            player.SetFrames(std::abs(step));
            step > 0 ? player.Step() : player.Back();
            frame += step;
            // No events are run before this grab, so the new frame must be ready to draw as soon
            // as the command returns.
            EXPECT_EQ(ReadFrameIndex(panel.grab(QRect(QPoint(0, 0), size)).toImage()), frame) << size.width();
        }
    }
    // The panel is declared after the player and so destroyed before it; the player is detached
    // first.
    player.SetDisplay(nullptr);
}

}  // namespace
