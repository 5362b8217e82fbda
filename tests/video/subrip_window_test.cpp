// SPDX-License-Identifier: GPL-3.0-or-later
// A SubRip file in the window: shown as frames of the open video, re-timed by ENTER, ENTER and Yes
// through the same two points, saved with every byte but the times as it was; and the sound
// strip's background reading ended by closing the video.
#include "window_fixture.h"

#include "app/features/video_sound.h"
#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "video/sound_envelope.h"

#include <QAction>
#include <QGroupBox>
#include <QStatusBar>
#include <QTest>

using namespace cuemender::test;

namespace {

class SubRipWindow : public WindowTest {
protected:
    void Press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(form.get(), key);
            Settle();
        }
    }
};

}  // namespace

TEST_F(SubRipWindow, ConvertsTheTimesByKeysAndKeepsEveryOtherByte)
{
    // A BOM, LF line ends, a styling tag, a two-row cue, a numbering gap, "." in one time.
    const std::string original =
        "\xEF\xBB\xBF"
        "1\n00:00:00,400 --> 00:00:00,800\n<i>First</i>\n\n"
        "2\n00:00:02,000 --> 00:00:02,400\nSecond\nrow two\n\n"
        "7\n00:00:04.000 --> 00:00:04,400\nThird\n\n"
        "8\n00:00:06,000 --> 00:00:06,400\nLast\n";
    const std::string srt = WriteFile("film.srt", original);
    OpenSubtitle(srt);
    ASSERT_EQ(form->SubtitleEdit->LineCount(), 4);
    EXPECT_EQ(form->SubtitleEdit->LineText(1), "{50}{60}Second|row two");  // 25 frames a second

    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 200, {.width = 160, .height = 120}));
    ASSERT_TRUE(errors.empty());
    EXPECT_EQ(form->SubtitleEdit->LineText(0), "{10}{20}<i>First</i>");

    // Line 0 (frame 10) starts at frame 20, the last line (frame 150) at frame 160: 0.4 s later.
    Press(Qt::Key_Right, 20);
    Press(Qt::Key_Return);
    Press(Qt::Key_End);
    Press(Qt::Key_Right, 160);
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Press(Qt::Key_Return);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    form->Save1->trigger();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(ReadFile(srt),
              "\xEF\xBB\xBF"
              "1\n00:00:00,800 --> 00:00:01,200\n<i>First</i>\n\n"
              "2\n00:00:02,400 --> 00:00:02,800\nSecond\nrow two\n\n"
              "7\n00:00:04.400 --> 00:00:04,800\nThird\n\n"  // each field keeps its separator
              "8\n00:00:06,400 --> 00:00:06,800\nLast\n");

    // Undo puts every byte back.
    form->UndoConversion1->trigger();
    form->Save1->trigger();
    EXPECT_EQ(ReadFile(srt), original);
}

TEST_F(SubRipWindow, ClosingTheVideoEndsTheSoundReading)
{
    const std::string path = MakeVideoFixture(VideoKind::H264Mkv, 3000, {.width = 160, .height = 120, .sound = true});
    for (int round = 0; round < 3; ++round) {
        OpenVideo(path);
        auto* sound = form->Feature<cuemender::VideoSound>();
        ASSERT_TRUE(sound->HasSound());
        ASSERT_NE(sound->Envelope(), nullptr);
        form->FormClose();  // at once, while the sound is being read
        EXPECT_EQ(sound->Envelope(), nullptr);
        EXPECT_FALSE(sound->Speech());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SubRipWindow, SaveAsWithoutAVideoTellsTheRateItUsed)
{
    OpenSubtitle(WriteFile("film.sub", "{1}{1}23.976\r\n{86314}{86338}An hour in\r\n"));
    const std::string srt = (dir / "film.srt").string();
    saveAnswers.push_back(QString::fromStdString(srt));
    form->Saveas1->trigger();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(ReadFile(srt), "1\r\n01:00:00,017 --> 01:00:01,018\r\nAn hour in\r\n\r\n");
    EXPECT_EQ(form->StatusBar1->currentMessage(),
              "No video is open: the frames were turned into times at 23.976 frames a second, the rate of the "
              "file's frame-rate line.");

    // The same format again: nothing converted, nothing to tell.
    saveAnswers.push_back(QString::fromStdString((dir / "copy.sub").string()));
    form->Saveas1->trigger();
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty());

    // The SubRip file written as MicroDVD by choosing that file type, its name saying nothing.
    OpenSubtitle(srt);
    const std::string back = (dir / "back.txt").string();
    saveAnswers.push_back(QString::fromStdString(back));
    saveFilterAnswers.push_back(1);
    form->Saveas1->trigger();
    EXPECT_EQ(ReadFile(back), "{90001}{90026}An hour in\r\n");  // 25 frames a second
    EXPECT_EQ(form->StatusBar1->currentMessage(),
              "No video is open: the times were turned into frames at 25 frames a second, an assumed rate.");
}
