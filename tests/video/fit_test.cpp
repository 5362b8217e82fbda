// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/video_fit.h"

#include <gtest/gtest.h>

using cuemender::FitPicture;

TEST(FitPicture, DesignSizeTable)
{
    const QSize groupBox(646, 249);  // available area 630 x 225
    struct Case {
        QSize picture;
        QRect panel;
    };
    const Case cases[] = {
        {{320, 240}, {173, 16, 300, 225}},
        {{640, 480}, {173, 16, 300, 225}},
        {{352, 288}, {185, 16, 275, 225}},
        {{720, 576}, {182, 16, 281, 225}},
        {{720, 480}, {154, 16, 337, 225}},
        {{640, 352}, {118, 16, 409, 225}},
        {{640, 272}, {58, 16, 529, 225}},
        {{100, 100}, {210, 16, 225, 225}},
        // Taller than wide: the full height, centred, no longer sticking out of the box.
        {{240, 320}, {239, 16, 168, 225}},
        // Wider than the area allows at full height: the full width, centred vertically.
        {{2000, 200}, {8, 97, 630, 63}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitPicture(c.picture, groupBox), c.panel) << c.picture.width() << "x" << c.picture.height();
}

TEST(FitPicture, AlwaysFromTheNaturalSizeSoResizingNeverDrifts)
{
    const QSize picture(320, 240);
    EXPECT_EQ(FitPicture(picture, {646, 424}), QRect(56, 16, 533, 400));
    EXPECT_EQ(FitPicture(picture, {646, 249}), QRect(173, 16, 300, 225));  // 300 again, not 299

    // A grown box taller than the picture needs: the full width, inside the box.
    EXPECT_EQ(FitPicture({640, 272}, {646, 424}), QRect(8, 82, 630, 267));
}

TEST(FitPicture, NothingToFitWithoutAPicture)
{
    EXPECT_FALSE(FitPicture({}, {646, 249}));
    EXPECT_FALSE(FitPicture({0, 0}, {646, 249}));
    EXPECT_FALSE(FitPicture({640, 0}, {646, 249}));
}
