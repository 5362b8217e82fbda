// SPDX-License-Identifier: GPL-3.0-or-later
// The whole pass from the keyboard, and the sync points' moves of the video.
#include "window_fixture.h"

#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>
#include <QTest>

using namespace cuemender::test;

namespace {

class Workflow : public WindowTest {
protected:
    void Press(Qt::Key key, int times = 1, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(form.get(), key, mods);
            Settle();
        }
    }
};

}  // namespace

TEST_F(Workflow, OpenPickBothPointsConvertAndSave)
{
    const std::string sub =
        WriteFile("film.sub", "{10}{20}First\r\n{50}{60}{y:i}Second\r\n{100}{110}Third\r\n{150}{160}Last\r\n");
    OpenSubtitle(sub);
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 200, {.width = 160, .height = 120}));
    ASSERT_TRUE(errors.empty());

    // First point: line 0 (frame 10) should start at video frame 20.
    Press(Qt::Key_Right, 20);
    EXPECT_EQ(form->FirstWantFrame->text(), "20");
    Press(Qt::Key_Return);
    EXPECT_FALSE(form->FirstPoint->isEnabled());
    EXPECT_EQ(form->VideoPlayer->Position(), 0);  // the last point's stored frame, 0 the first time
    EXPECT_EQ(form->LastWantFrame->text(), "0");

    // Last point: the last line (frame 150) should start at video frame 160.
    Press(Qt::Key_End);
    Press(Qt::Key_Right, 160);
    EXPECT_EQ(form->LastSubFrame->text(), "150");
    EXPECT_EQ(form->LastWantFrame->text(), "160");
    EXPECT_EQ(ReadFrameIndex(form->VideoPlayer->CurrentPicture()), 160);

    confirmAnswers.push_back(toolkit::Answer::Yes);
    Press(Qt::Key_Return);
    form->Save1->trigger();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(ReadFile(sub), "{20}{30}First\r\n{60}{70}{y:i}Second\r\n{110}{120}Third\r\n{160}{170}Last\r\n");
}

TEST_F(Workflow, SwitchingBringsBackTheStoredFrames)
{
    OpenSubtitle(WriteFile("a.sub", "{1}{2}a\r\n{3}{4}b\r\n"));
    Press(Qt::Key_Return);  // before any video: the first point's frame is stored as -1
    EXPECT_EQ(form->FirstPointFrame, -1);
    Press(Qt::Key_Escape);

    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 100, {.width = 160, .height = 120}));
    Press(Qt::Key_Right, 30);
    Press(Qt::Key_Return);  // first point at 30; the last point's stored frame is -1 (set by ESC)
    EXPECT_EQ(form->VideoPlayer->Position(), 30);  // -1: the video stays where it is
    form->LastWantFrame->SetText("60");
    Settle();
    Press(Qt::Key_Escape);  // back to the first point: frame 30 comes back
    EXPECT_EQ(form->VideoPlayer->Position(), 30);
    EXPECT_EQ(form->FirstWantFrame->text(), "30");
    Press(Qt::Key_Return);
    EXPECT_EQ(form->VideoPlayer->Position(), 60);
    EXPECT_EQ(form->LastWantFrame->text(), "60");

    // A stored frame beyond a shorter video: the video goes to its end, and the field names the
    // last frame, whose picture is shown.
    Press(Qt::Key_Escape);
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 40, {.width = 160, .height = 120}));
    Press(Qt::Key_Return);
    EXPECT_EQ(form->VideoTrackBar->Position(), 39);
    EXPECT_EQ(form->LastWantFrame->text(), "39");
    EXPECT_TRUE(errors.empty());
}
