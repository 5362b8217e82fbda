// SPDX-License-Identifier: GPL-3.0-or-later
// The video preview in the main window, against generated videos whose every picture shows its
// own index.
#include "window_fixture.h"
#include "app/features/sound_strip_feature.h"

#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>
#include <QTest>

using namespace cuemender::test;

namespace {

class VideoWindow : public WindowTest {
protected:
    // The number comes from the picture itself, so it catches a player that reports one frame and
    // shows another.
    int Shown() const { return ReadFrameIndex(form->VideoPlayer->CurrentPicture()); }
    // Bar, player, picture and the active point's field must agree on one frame. Call it after
    // Settle when the move came from an edit, a drag or playback. The caller passes the field,
    // since only the active point's follows the video.
    void ExpectSteady(int frame, toolkit::Edit* field)
    {
        EXPECT_EQ(form->VideoTrackBar->Position(), frame);
        EXPECT_EQ(form->VideoPlayer->Position(), frame);
        EXPECT_EQ(Shown(), frame);
        EXPECT_EQ(field->text(), QString::number(frame));
    }
};

}  // namespace

TEST_F(VideoWindow, OpenBringsEverythingToFrameZero)
{
    ShowSound(false);  // the design's layout, as the strip switched off gives it back
    form->show();
    const std::string path = MakeVideoFixture(VideoKind::Mpeg4Avi, 100, {.width = 320, .height = 240});
    OpenVideo(path);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    ASSERT_EQ(openShown.size(), 1u);
    EXPECT_EQ(openShown[0].FilterIndex, 3);
    EXPECT_EQ(openShown[0].Title, "Open Video File");
    EXPECT_TRUE(form->FlatPanel->isVisible());
    // A 320 x 240 picture scaled to a height of 225 is 300 wide.
    EXPECT_EQ(form->FlatPanel->geometry(), QRect(173, 16, 300, 225));
    EXPECT_EQ(form->VideoPlayer->DisplayRect(), QRect(0, 0, 300, 225));
    EXPECT_TRUE(form->VideoTrackBar->isEnabled());
    // The bar's maximum is the frame count, one more than the last frame's index of 99.
    EXPECT_EQ(form->VideoTrackBar->Max(), 100);
    ExpectSteady(0, form->FirstWantFrame);
    // The last point is not active, so opening a video leaves its field with the text it had.
    EXPECT_EQ(form->LastWantFrame->text(), "WantedFrame");
    EXPECT_EQ(form->VideoPlayer->Frames(), 1);
    EXPECT_TRUE(form->VideoPlayer->Notify());
}

TEST_F(VideoWindow, CancelledOpenChangesNothing)
{
    // An empty answer stands for a cancelled dialog. No file name may be kept, unlike after a
    // failed open.
    openAnswers.push_back(std::nullopt);
    form->OpenVideo1->trigger();
    EXPECT_TRUE(form->VideoPlayer->FileName().isEmpty());
    EXPECT_FALSE(form->VideoTrackBar->isEnabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoWindow, DraggingAndTypingMoveTheVideoAndTheFieldFollows)
{
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 100));
    // The user drags the thumb by 50 frames in a few moves, then lets go.
    for (int p : {10, 35, 50}) {
        form->VideoTrackBar->setValue(p);
        Settle();
    }
    // Sent by hand, because setValue moves the bar without a press or a release. The release must
    // leave the video on frame 50.
    emit form->VideoTrackBar->sliderReleased();  // a step of 0 frames
    Settle();
    ExpectSteady(50, form->FirstWantFrame);

    // The last point active: a number typed into its field moves bar and video.
    form->SwitchPoint();
    Settle();
    form->LastWantFrame->setText("");
    QTest::keyClicks(form->LastWantFrame, "73");
    Settle();
    ExpectSteady(73, form->LastWantFrame);
    EXPECT_TRUE(errors.empty());

    // Emptying the field is not a number: reported, nothing moves.
    form->LastWantFrame->selectAll();
    QTest::keyClick(form->LastWantFrame, Qt::Key_Backspace);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'' is not a valid integer value.");
    EXPECT_EQ(form->VideoTrackBar->Position(), 73);
    EXPECT_EQ(form->VideoPlayer->Position(), 73);
}

TEST_F(VideoWindow, ASecondShorterVideoClampsTheBarAndStartsAtZero)
{
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 100));
    // Frame 80 lies beyond the 30 frames of the next video, so a position carried over from the
    // first would be out of range.
    form->FirstWantFrame->SetText("80");
    Settle();
    ExpectSteady(80, form->FirstWantFrame);
    OpenVideo(MakeVideoFixture(VideoKind::H264Mkv, 30, {.gop = 10}));
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(form->VideoTrackBar->Max(), 30);
    ExpectSteady(0, form->FirstWantFrame);
}

TEST_F(VideoWindow, PlayStopAndPlayToTheEnd)
{
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 50, {.sound = true}));
    form->TogglePlayback();
    EXPECT_EQ(form->VideoPlayer->Mode(), cuemender::MediaMode::Playing);
    // How far playback gets in this time varies, so the test only asks for a frame above 0 and
    // compares the rest with the position it finds.
    QTest::qWait(300);
    form->TogglePlayback();  // stop: the notification brings the frame it stopped on
    Settle();
    const int stopped = form->VideoPlayer->Position();
    EXPECT_GT(stopped, 0);
    ExpectSteady(stopped, form->FirstWantFrame);

    form->TogglePlayback();  // to the end this time
    // Returns as soon as the player stops by itself; the 10 seconds are only the limit for a video
    // that never does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->VideoPlayer->Mode() == cuemender::MediaMode::Stopped; }, 10000));
    Settle();
    const int end = form->VideoPlayer->Position();
    // The player may end on the last frame, 49, or just past it. No picture carries the index 50,
    // so the picture is not compared here as ExpectSteady would.
    EXPECT_GE(end, 49);
    EXPECT_EQ(form->FirstWantFrame->text(), QString::number(end));
    EXPECT_EQ(form->VideoTrackBar->Position(), end);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoWindow, AFailedOpenLeavesAChosenVideoWithoutADevice)
{
    const std::string bad = MakeTextFile("not-a-video.avi", "this is not a video");
    OpenVideo(bad);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Cannot open video file")) << errors[0].toStdString();
    EXPECT_FALSE(form->FlatPanel->isVisible());
    EXPECT_FALSE(form->VideoTrackBar->isEnabled());
    // The chosen name stays although the open failed. That is the state the keys below meet: a
    // file name, but no open device.
    EXPECT_EQ(form->VideoPlayer->FileName(), QString::fromStdString(bad));

    errors.clear();
    // Each key must report its own error once, and none may be swallowed or stop the next.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Left})
        QTest::keyClick(form.get(), key);
    EXPECT_EQ(errors, (std::vector<QString>{"No MCI device open.", "No MCI device open.", "No MCI device open."}));

    // Closing still works.
    errors.clear();
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoWindow, ClosingWhilePlayingStopsAndClosesTheVideo)
{
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 100));
    form->show();
    form->TogglePlayback();
    EXPECT_TRUE(form->close());
    // Checked before any events run, so the player must be closed by the time close() returns. The
    // form object still exists afterwards; the fixture holds it.
    EXPECT_EQ(form->VideoPlayer->Mode(), cuemender::MediaMode::NotReady);
    Settle();  // a late notification is ignored
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoWindow, ResizingRefitsFromTheNaturalSize)
{
    ShowSound(false);  // the design's layout, as the strip switched off gives it back
    form->show();
    // Waits until the window is really on screen, so that the sizes below are those of a laid-out
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 10, {.width = 320, .height = 240}));
    const QSize design = form->size();
    // The 175 px added to the window all go to the picture: 225 + 175 = 400 high, and 400 * 4 / 3
    // = 533 wide. The panel stays centred, which moves its left edge from 173 to 56.
    form->resize(design + QSize(0, 175));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->FlatPanel->geometry(), QRect(56, 16, 533, 400));
    // Fitting again from the 533 x 400 panel would give 299.8 for the width, so rounding could
    // creep in with each resize. Fitting from 320 x 240 gives exactly 300.
    form->resize(design);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->FlatPanel->geometry(), QRect(173, 16, 300, 225));
    EXPECT_EQ(form->VideoPlayer->DisplayRect(), QRect(0, 0, 300, 225));
}
