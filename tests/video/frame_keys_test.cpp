// SPDX-License-Identifier: GPL-3.0-or-later
// LEFT and RIGHT with their modifiers, from a steady state where bar, video and field agree.
#include "window_fixture.h"

#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/track_bar.h"

#include <QTest>

using namespace cuemender::test;

namespace {

using FrameKeys = WindowTest;

constexpr int M = 2600;

}  // namespace

TEST_F(FrameKeys, NetEffectTable)
{
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, M, {.width = 160, .height = 120}));
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(form->VideoTrackBar->Max(), M);

    const auto S = Qt::ShiftModifier;
    const auto C = Qt::ControlModifier;
    const auto A = Qt::AltModifier;
    struct Case {
        int p;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int end;                 // bar and video
        const char* rightAfter;  // field text right after the key
        const char* settled;     // field text once the notification has arrived
    };
    const Case cases[] = {
        {100, Qt::Key_Left, {}, 99, "99", "99"},
        // Before the first frame or past the last, the field names the frame shown.
        {0, Qt::Key_Left, {}, 0, "0", "0"},
        {100, Qt::Key_Right, {}, 101, "101", "101"},
        {M - 1, Qt::Key_Right, {}, M - 1, "2599", "2599"},
        {1500, Qt::Key_Left, S, 499, "499", "499"},
        {700, Qt::Key_Left, S, 0, "0", "0"},
        {100, Qt::Key_Right, S, 1101, "1101", "1101"},
        {M - 500, Qt::Key_Right, S, M - 1, "2599", "2599"},
        {100, Qt::Key_Right, C, M - 1, "2599", "2599"},
        {500, Qt::Key_Left, C, 0, "0", "0"},
        {0, Qt::Key_Left, C, 0, "0", "0"},
        {100, Qt::Key_Left, S | C, 99, "99", "99"},
        {100, Qt::Key_Right, A, 101, "101", "101"},
        {100, Qt::Key_Right, S | A, 101, "101", "101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "P=" << c.p << " key " << c.key << " mods " << c.mods.toInt());
        form->FirstWantFrame->SetText(QString::number(c.p));
        Settle();
        ASSERT_EQ(form->VideoTrackBar->Position(), c.p);
        ASSERT_EQ(form->VideoPlayer->Position(), c.p);

        QTest::keyClick(form.get(), c.key, c.mods);
        EXPECT_EQ(form->FirstWantFrame->text(), c.rightAfter);
        EXPECT_EQ(form->VideoTrackBar->Position(), c.end);
        EXPECT_EQ(form->VideoPlayer->Position(), c.end);
        EXPECT_EQ(ReadFrameIndex(form->VideoPlayer->CurrentPicture()), std::min(c.end, M - 1));
        Settle();
        EXPECT_EQ(form->FirstWantFrame->text(), c.settled);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FrameKeys, TheFocusedBarDoesNotMoveASecondTime)
{
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 100));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->VideoTrackBar->setFocus();
    QTest::keyClick(form->VideoTrackBar, Qt::Key_Right);
    Settle();
    EXPECT_EQ(form->VideoTrackBar->Position(), 1);
    EXPECT_EQ(form->VideoPlayer->Position(), 1);
    QTest::keyClick(form->VideoTrackBar, Qt::Key_Down);  // the line moves, the video does not
    Settle();
    EXPECT_EQ(form->VideoPlayer->Position(), 1);

    // SPACE in the editable field toggles playback without typing a blank.
    form->SwitchPoint();
    Settle();
    form->LastWantFrame->setFocus();
    QTest::keyClick(form->LastWantFrame, Qt::Key_Space);
    EXPECT_EQ(form->VideoPlayer->Mode(), cuemender::MediaMode::Playing);
    QTest::keyClick(form->LastWantFrame, Qt::Key_Space);
    Settle();
    EXPECT_FALSE(form->LastWantFrame->text().contains(' '));
    EXPECT_TRUE(errors.empty());
}
