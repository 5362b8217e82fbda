// SPDX-License-Identifier: GPL-3.0-or-later
// The frame-rate line through a conversion in the window: it takes the open video's rate, or
// stays as it was with no video.
#include "window_fixture.h"

#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

using FrameRateConversion = WindowTest;

TEST_F(FrameRateConversion, TheFirstLineKeepsItsFramesAndTakesTheVideosRate)
{
    struct Case {
        std::string header;
        bool video;
        std::string converted;
    };
    const Case cases[] = {
        {"{1}{1}29.970", false, "{1}{1}29.970"},
        {"{1}{1}29.970", true, "{1}{1}25.000"},
        {"\xef\xbb\xbf{1}{1} 23,976 ", true, "\xef\xbb\xbf{1}{1}25.000"},
        {"{1}{1}29.970 fps", true, "{37}{37}29.970 fps"},  // not a frame-rate line: re-timed as any line
    };
    const std::string video = cuemender::test::MakeVideoFixture(cuemender::test::VideoKind::Mpeg4Avi, 30, {.fps = 25});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        form = std::make_unique<TForm1>();
        if (c.video)
            OpenVideo(video);
        OpenSubtitle(WriteFile("a.sub", c.header + "\r\n{0}{180}Hello\r\n{500}{600}Goodbye\r\n"));
        form->FirstWantFrame->setText("37");
        form->LastWantFrame->setText("240");
        form->FirstSubFrame->setText("0");
        form->LastSubFrame->setText("500");
        form->ConvertSubtitle();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(form->SubtitleEdit->LineText(0), c.converted);
        // The other lines as the frame map gives them, whatever the first line is.
        EXPECT_EQ(form->SubtitleEdit->LineText(1), "{36}{110}Hello");
        EXPECT_EQ(form->SubtitleEdit->LineText(2), "{239}{280}Goodbye");
    }
}
