// SPDX-License-Identifier: GPL-3.0-or-later
// The subtitles and the frame counter drawn over the picture, against a generated video whose
// every picture carries its index in a band at the top.
#include "window_fixture.h"

#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/track_bar.h"
#include "video/frame_counter.h"
#include "app/features/overlay_feature.h"
#include "video/subtitle_overlay.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>

#include <set>

using namespace cuemender::test;
using Row = cuemender::SubtitleOverlay::Row;

namespace {

// Checks what is drawn over the video by grabbing the panel as an image and comparing it with a
// grab that lacks the part under test. A test opens a subtitle and a generated film, moves to a
// frame, and looks at both the rows the overlay reports and the pixels that differ. The differing
// area must lie inside the picture and in its lower half, while the index band at the top stays
// readable. Grabs can be compared only while the frame and the window size stay the same, so moves
// and resizes come before a pair of grabs, not between them.
class Overlay : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show();
    }
    void OpenFilm(const std::string& subtitle, int frames = 120)
    {
        OpenSubtitle(WriteFile("film.sub", subtitle));
        OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, frames, {.width = 320, .height = 240}));
        ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    }
    // The position is asserted after settling, so the grabs that follow belong to the frame asked
    // for.
    void GoTo(int frame)
    {
        form->VideoTrackBar->SetPosition(frame);
        Settle();
        ASSERT_EQ(form->VideoPlayer->Position(), frame);
    }
    void Press(Qt::Key key)
    {
        QTest::keyClick(form.get(), key);
        Settle();
    }
    QImage Panel() const { return form->FlatPanel->grab().toImage(); }
    // Switches the subtitles off for one grab and on again. They must be on when this is called,
    // or the grab would show them and the rest of the test would run without them.
    QImage PanelWithoutSubtitles()
    {
        form->ShowSubtitles1->trigger();
        const QImage plain = Panel();
        form->ShowSubtitles1->trigger();
        return plain;
    }
    std::vector<Row> Rows() const
    {
        return form->Feature<cuemender::OverlayFeature>()->Subtitles().RowsAt(form->VideoPlayer->Position());
    }
    QRect Picture() const { return form->VideoPlayer->DisplayRect(); }
};

// Where two images of the same size differ, and whether a pixel of `b` there is strongly red.
struct Difference {
    // Stays empty when the images are equal; otherwise it is the smallest rectangle around the
    // differing pixels.
    QRect box;
    bool red = false;
};
// Only `b` is searched for red, so the image with the subtitles goes second. Both are brought to
// one pixel format first, so that only colours are compared. The loops use the size of `a`, which
// `b` must share.
Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = y.pixel(col, row);
            if (x.pixel(col, row) == p)
                continue;
            d.box |= QRect(col, row, 1, 1);
            // The limits leave some room around pure red, and one such pixel is enough, since the
            // edges of letters may blend with the picture.
            d.red = d.red || (qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80);
        }
    }
    return d;
}

// The colour code puts blue first, so $0000FF is red and is expected as 0xFF0000 below. The broken
// line must not keep the one after it from showing.
const char* const kFilm =
    "{1}{1}25\r\n"
    "{10}{20}First line\r\n"
    "{15}{25}Overlapping\r\n"
    "{30}{40}Top row|{y:i}Second row\r\n"
    "{50}{60}{c:$0000FF}Red\r\n"
    "{70}{80}{f:Courier}{s:30}Unknown codes\r\n"
    "{broken line\r\n"
    "{90}{100}After the broken one\r\n";

TEST_F(Overlay, ShowsTheLinesOfTheFrameBottomCentredOverTheSamePicture)
{
    OpenFilm(kFilm);
    form->ShowFrameCounter1->trigger();  // the subtitles alone
    const cuemender::RowStyle plain;
    cuemender::RowStyle italic;
    italic.italic = true;
    cuemender::RowStyle red;
    red.colour = 0xFF0000;
    struct Case {
        int frame;
        std::vector<Row> rows;
        bool red = false;
    };
    // Both ends of a cue count: at frame 20 "First line" still shows beside "Overlapping", and at
    // 21 it is gone. Codes that are not known leave the text in the plain style.
    const Case cases[] = {
        {1, {}},  // the frame-rate line is no subtitle
        {9, {}},
        {10, {{"First line", plain}}},
        {20, {{"First line", plain}, {"Overlapping", plain}}},
        {21, {{"Overlapping", plain}}},
        {26, {}},
        {35, {{"Top row", plain}, {"Second row", italic}}},
        {55, {{"Red", red}}, true},
        {70, {{"Unknown codes", plain}}},
        {95, {{"After the broken one", plain}}},
    };
    // A rough text height that scales with the picture; a picture 225 pixels high gives 13.
    const int textPixels = Picture().height() / 17;
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        GoTo(c.frame);
        EXPECT_EQ(Rows(), c.rows);
        const QImage drawn = Panel();
        EXPECT_EQ(ReadFrameIndex(drawn), c.frame);  // the index band at the top is untouched
        const Difference d = Compare(PanelWithoutSubtitles(), drawn);
        if (c.rows.empty()) {
            EXPECT_TRUE(d.box.isEmpty());
            // With nothing drawn there is no rectangle whose place could be checked.
            continue;
        }
        EXPECT_TRUE(Picture().contains(d.box)) << "drawn outside the picture";
        EXPECT_GT(d.box.top(), Picture().center().y());
        EXPECT_NEAR(d.box.center().x(), Picture().center().x(), 2);
        const int rows = static_cast<int>(c.rows.size());
        // With a text height of 13, two rows must cover more than 13 and less than 58 pixels, and
        // a single row less than 39. The range is wide because glyphs and spacing depend on the
        // font.
        EXPECT_GT(d.box.height(), (rows - 1) * textPixels) << "rows drawn over each other";
        EXPECT_LT(d.box.height(), (rows + 1) * textPixels * 3 / 2);
        EXPECT_EQ(d.red, c.red);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Overlay, TextGrowsWithThePictureAndStaysInside)
{
    OpenFilm("{0}{50}A long line of text that will not fit on one row of a small picture at all\r\n");
    form->ShowFrameCounter1->trigger();
    GoTo(5);
    // The two grabs may be taken in either order, as the helper leaves the subtitles switched on
    // again.
    const Difference small = Compare(PanelWithoutSubtitles(), Panel());
    form->resize(1280, 1000);
    Settle();
    // Makes sure that the picture really has grown to more than twice 225 pixels, without which
    // the height check at the end would mean little.
    ASSERT_GT(Picture().height(), 2 * 225);
    const Difference large = Compare(PanelWithoutSubtitles(), Panel());
    for (const Difference* d : {&small, &large})
        EXPECT_TRUE(Picture().contains(d->box)) << "drawn outside the picture";
    EXPECT_GT(large.box.height(), small.box.height() * 3 / 2);
}

TEST_F(Overlay, SwitchedOffGivesBackThePlainPicture)
{
    OpenFilm("{0}{50}Shown over the picture\r\n");
    GoTo(7);
    const QImage both = Panel();
    form->ShowSubtitles1->trigger();
    form->ShowFrameCounter1->trigger();
    EXPECT_FALSE(form->ShowSubtitles1->isChecked());
    EXPECT_FALSE(form->ShowFrameCounter1->isChecked());
    const QImage off = Panel();
    EXPECT_FALSE(Compare(off, both).box.isEmpty());
    // Takes the overlay away altogether: having both parts switched off must give exactly the same
    // pixels as having no overlay.
    form->VideoPlayer->SetOverlay({});
    EXPECT_EQ(off, Panel());
}

TEST_F(Overlay, FollowsAConversion)
{
    OpenFilm("{10}{20}First\r\n{100}{110}Last\r\n", 200);
    // Line start 10 is paired with 50 here and 100 with 140 further down, so the cues become
    // {50}{60} and {140}{150}.
    form->FirstWantFrame->SetText("50");  // the lines really start 40 frames later
    Settle();
    Press(Qt::Key_Return);
    Press(Qt::Key_End);
    form->LastWantFrame->SetText("140");
    Settle();
    // The answer has to be waiting before the key is pressed, because the question is asked while
    // the key is handled.
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Press(Qt::Key_Return);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();

    GoTo(10);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Compare(PanelWithoutSubtitles(), Panel()).box.isEmpty());
    GoTo(50);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"First", {}}}));
    EXPECT_FALSE(Compare(PanelWithoutSubtitles(), Panel()).box.isEmpty());
    // The last frame of the moved second cue, which still shows it.
    GoTo(150);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Last", {}}}));
}

TEST_F(Overlay, CounterMovesDuringPlaybackAndMatchesTheWantedFrameAfterStop)
{
    OpenFilm("{0}{10}x\r\n", 250);
    form->ShowSubtitles1->trigger();  // the counter alone
    GoTo(3);
    // The grab is made for its side effect: it paints the panel, so the counter has drawn frame 3
    // before its text is read. At 25 frames a second that is 0.120 s.
    Panel();
    EXPECT_TRUE(form->Feature<cuemender::OverlayFeature>()->Counter().Shown().startsWith("3 / 250  0:00:00.120"))
        << form->Feature<cuemender::OverlayFeature>()->Counter().Shown().toStdString();

    std::set<QString> seen;
    Press(Qt::Key_Space);
    ASSERT_EQ(form->VideoPlayer->Mode(), cuemender::MediaMode::Playing);
    QElapsedTimer waited;
    waited.start();
    // Ends at three different counter texts or after 20 seconds, so a stalled player fails the
    // check below instead of hanging the test. Events are processed here because playback and
    // painting need them.
    while (seen.size() < 3 && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        seen.insert(form->Feature<cuemender::OverlayFeature>()->Counter().Shown());
    }
    EXPECT_GE(seen.size(), 3u);
    Press(Qt::Key_Space);
    Settle();
    Panel();
    // The frame where playback stops is not known beforehand, so the counter is compared with the
    // wanted-frame field instead of a fixed number.
    EXPECT_TRUE(form->Feature<cuemender::OverlayFeature>()->Counter().Shown().startsWith(form->FirstWantFrame->text() +
                                                                                         " / 250  "))
        << form->Feature<cuemender::OverlayFeature>()->Counter().Shown().toStdString() << " against "
        << form->FirstWantFrame->text().toStdString();

    // The counter sits at the bottom, clear of the index band.
    form->ShowFrameCounter1->trigger();
    const QImage plain = Panel();
    form->ShowFrameCounter1->trigger();
    // The subtitles are still switched off, so the counter is all that differs.
    const Difference d = Compare(plain, Panel());
    EXPECT_TRUE(Picture().contains(d.box));
    EXPECT_GT(d.box.top(), Picture().center().y());
}

}  // namespace
