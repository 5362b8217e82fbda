// SPDX-License-Identifier: GPL-3.0-or-later
// What a user counts on from the second day: File > Open Recent, the dialogs starting where the
// last file was, the window and the strip's zoom as they were left, extra files on the command
// line named, a timed cue's start in the status bar, and playback without a sound device.
#include "window_fixture.h"

#include "app/features/cue_time_status.h"
#include "app/features/file_opening.h"
#include "app/features/recent_files.h"
#include "app/features/remembered_places.h"
#include "app/features/sound_strip_feature.h"
#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "video/sound_strip.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMenu>
#include <QTest>

using Everyday = WindowTest;
using cuemender::RecentFile;
using cuemender::RecentFiles;
using cuemender::test::FixtureOptions;
using cuemender::test::MakeVideoFixture;
using cuemender::test::VideoKind;

namespace {

// Drives the main window the way a user does, through menu actions, key presses and opened files,
// and checks what it remembers and reports. A further run is played by replacing the form with a
// new one, which has to find its state in what the earlier one stored. Questions and dialogs are
// answered from queues in the fixture, so an answer is pushed before the step that asks for it.
// What was shown is then read from lists such as errors, messages and openShown.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The files File > Open Recent offers, as its items name them.
QStringList RecentItems(const TForm1& form)
{
    QMenu* menu = form.Feature<RecentFiles>()->Menu();
    // The signal is sent by hand because no menu opens on screen here, and the items are read only
    // after it.
    emit menu->aboutToShow();  // as when it opens
    QStringList items;
    for (QAction* action : form.Feature<RecentFiles>()->Menu()->actions())
        if (!action->isSeparator() && action->text() != "&Clear List")
            items << action->text();
    return items;
}

// The index counts the menu's actions from the top, where the files stand newest first, so 0 is
// the file opened last. Each call refreshes the menu first, and an opened file moves to the top,
// so an index holds only until the next opening.
QAction* RecentItem(const TForm1& form, int index)
{
    emit form.Feature<RecentFiles>()->Menu()->aboutToShow();
    return form.Feature<RecentFiles>()->Menu()->actions().at(index);
}

}  // namespace

TEST_F(Everyday, OpenRecentHoldsTheLastTenNewestFirstAndOpensThemInTheNextRun)
{
    std::vector<std::string> subtitles;
    // Eleven subtitles and a video make twelve different files, two more than the list holds.
    for (int i = 0; i < 11; ++i)
        subtitles.push_back(WriteFile("s" + std::to_string(i) + ".sub", NumberedLines(3)));
    const std::string video = MakeVideoFixture(VideoKind::Mpeg4Avi, 10);
    for (const std::string& path : subtitles)
        OpenSubtitle(path);
    OpenVideo(video);
    OpenSubtitle(subtitles[5]);  // again: it moves to the top, once
    // Before the second opening of s5 the list was the video and s10 down to s2. Moving s5 to the
    // top keeps the length at ten, so s0 and s1 stay the two that dropped out.
    const std::vector<RecentFile> expected{
        {Q(subtitles[5]), false}, {Q(video), true},         {Q(subtitles[10]), false}, {Q(subtitles[9]), false},
        {Q(subtitles[8]), false}, {Q(subtitles[7]), false}, {Q(subtitles[6]), false},  {Q(subtitles[4]), false},
        {Q(subtitles[3]), false}, {Q(subtitles[2]), false},
    };
    EXPECT_EQ(RecentFiles::Stored(), expected);
    ASSERT_EQ(RecentItems(*form).size(), 10);
    EXPECT_TRUE(RecentItems(*form)[0].startsWith("&1 s5.sub [")) << RecentItems(*form)[0].toStdString();
    // The tenth item has 0 as its access key, since 1 already belongs to the first.
    EXPECT_TRUE(RecentItems(*form)[9].startsWith("1&0 s2.sub [")) << RecentItems(*form)[9].toStdString();

    // The new form is built before the assignment destroys the old one, so the list must have been
    // stored when the files were opened, not when the window closed.
    form = std::make_unique<TForm1>();  // the next run
    // Emptied so that the check at the end speaks for this run only: recent files open without a
    // file dialog.
    openShown.clear();
    const QStringList items = RecentItems(*form);
    ASSERT_EQ(items.size(), 10);
    RecentItem(*form, 1)->trigger();  // the video
    Settle();
    EXPECT_EQ(form->VideoPlayer->FileName(), Q(video));
    // Opening the video moved it above s5, and s10 is still third.
    RecentItem(*form, 2)->trigger();  // s10
    EXPECT_EQ(form->SubtitleFileName, Q(subtitles[10]));
    EXPECT_EQ(RecentFiles::Stored().front(), (RecentFile{Q(subtitles[10]), false}));
    EXPECT_TRUE(openShown.empty());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(Everyday, ARecentFileAsksAboutUnsavedWorkAndOneGoneSaysSoAndStaysListed)
{
    const std::string gone = WriteFile("gone.sub", NumberedLines(3));
    const std::string other = WriteFile("other.sub", NumberedLines(3));
    const std::string open = WriteFile("open.sub", NumberedLines(5));
    // Opened in this order, gone ends up last in the menu at index 2, other at 1 and open at 0.
    for (const std::string& path : {gone, other, open})
        OpenSubtitle(path);
    std::filesystem::remove(gone);
    // Taken after the file is removed and before it is chosen, to show that the failed opening
    // neither drops nor moves the entry.
    const std::vector<RecentFile> listed = RecentFiles::Stored();

    RecentItem(*form, 2)->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(Q(gone)) && errors[0].contains("no longer there")) << errors[0].toStdString();
    EXPECT_EQ(RecentFiles::Stored(), listed);
    EXPECT_EQ(form->SubtitleFileName, Q(open));

    // Unsaved work is asked about as when the menu opens a file; kept, nothing changes.
    QTest::keyClick(form.get(), Qt::Key_Return);
    form->FirstSubFrame->setText("100");
    form->FirstWantFrame->setText("110");
    form->LastSubFrame->setText("400");
    form->LastWantFrame->setText("410");
    // Queued before Return, which starts the conversion and asks for confirmation.
    confirmAnswers.push_back(toolkit::Answer::Yes);
    QTest::keyClick(form.get(), Qt::Key_Return);
    // Without a change to lose, the question below would not be put and the rest would prove
    // nothing.
    ASSERT_TRUE(form->SubtitleDoc.Modified());
    choiceAnswers.push_back("&Cancel");
    RecentItem(*form, 1)->trigger();
    EXPECT_EQ(choicesShown.size(), 1u);
    EXPECT_EQ(form->SubtitleFileName, Q(open));
    EXPECT_TRUE(form->SubtitleDoc.Modified());
}

TEST_F(Everyday, TheDialogsStartInTheFolderOfTheLastFileAlsoInTheNextRun)
{
    // The folder has to exist before a file is written into it.
    std::filesystem::create_directories(dir / "films");
    const std::string subtitle = (dir / "films" / "a.sub").string();
    WriteFile("films/a.sub", NumberedLines(3));
    const std::string video = MakeVideoFixture(VideoKind::Mpeg4Avi, 10);
    struct Step {
        std::string open;
        bool isVideo;
        std::filesystem::path folder;
    };
    const Step steps[] = {
        {subtitle, false, dir / "films"},
        {video, true, std::filesystem::path(video).parent_path()},
    };
    for (const Step& step : steps) {
        step.isVideo ? OpenVideo(step.open) : OpenSubtitle(step.open);
        form = std::make_unique<TForm1>();  // the next run
        // No file is chosen, so the dialog opens nothing and the remembered folder stays as the
        // step left it.
        openAnswers.push_back(std::nullopt);
        form->OpenVideo1->trigger();
        // The video dialog is asked after a subtitle as well as after a video: both kinds of file
        // share one remembered folder.
        EXPECT_EQ(openShown.back().Folder, Q(step.folder.string()));
        EXPECT_EQ(form->Feature<cuemender::RememberedPlaces>()->Folder(), Q(step.folder.string()));
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(Everyday, TheWindowAndTheStripsZoomAreAsTheyWereLeft)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->setGeometry(QRect(40, 60, 900, 700));
    cuemender::SoundStrip& strip = form->Feature<cuemender::SoundStripFeature>()->Strip();
    strip.SetSpan(30);
    // Read back rather than taken from the numbers above, as the window system may have adjusted
    // them.
    const QRect left = form->geometry();
    // Destroyed before the next form is made. A plain assignment would build the new window first,
    // and it could not see anything stored at closing.
    form.reset();                       // closed
    form = std::make_unique<TForm1>();  // the next run
    EXPECT_EQ(form->Feature<cuemender::SoundStripFeature>()->Strip().Span(), 30);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->geometry(), left);
}

TEST_F(Everyday, FilesBeyondOneSubtitleAndOneVideoAreNamedNotOpened)
{
    const std::string first = WriteFile("first.sub", NumberedLines(3));
    const std::string second = WriteFile("second.sub", NumberedLines(4));
    const std::string video = MakeVideoFixture(VideoKind::Mpeg4Avi, 10);
    const std::string otherVideo = MakeVideoFixture(VideoKind::Mpeg4Avi, 12);
    // Kinds are mixed on purpose. The first subtitle and the first video are opened, and the rest
    // are named in the order given.
    form->Feature<cuemender::FileOpening>()->OpenFiles({Q(first), Q(otherVideo), Q(second), Q(video)});
    EXPECT_EQ(form->SubtitleFileName, Q(first));
    EXPECT_EQ(form->VideoPlayer->FileName(), Q(otherVideo));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], cuemender::FileOpening::NotOpenedText({Q(second), Q(video)}));
    // The comparison above uses the program's own text, so this one checks separately that both
    // paths are in it.
    EXPECT_TRUE(messages[0].contains(Q(second)) && messages[0].contains(Q(video))) << messages[0].toStdString();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(Everyday, ATimedCueShowsItsStartTimeInTheStatusBar)
{
    OpenSubtitle(WriteFile("film.srt",
                           "1\r\n00:00:01,500 --> 00:00:03,000\r\nHello\r\n\r\n"
                           "2\r\n00:01:02,345 --> 00:01:04,000\r\nWorld\r\n"));
    QLabel* label = form->Feature<cuemender::CueTimeStatus>()->Label();
    // The form itself is not shown in this test; isVisibleTo tells whether the label would be
    // visible if it were.
    EXPECT_TRUE(label->isVisibleTo(form.get()));
    EXPECT_EQ(label->text(), "Line 1 starts at 00:00:01,500");
    QTest::keyClick(form.get(), Qt::Key_Down);
    EXPECT_EQ(label->text(), "Line 2 starts at 00:01:02,345");
    OpenSubtitle(WriteFile("film.sub", NumberedLines(3)));  // frames: nothing to tell
    EXPECT_FALSE(label->isVisibleTo(form.get()));
}

TEST_F(Everyday, WithoutASoundDeviceSpacePlaysAndTheStripSaysSo)
{
    // The case can only be met on a machine without audio outputs, so elsewhere the test is
    // skipped, not passed.
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has a sound device";
    // The video needs a sound track, or the missing device would have nothing to do with it.
    FixtureOptions options;
    options.sound = true;
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 100, options));
    const cuemender::SoundStrip& strip = form->Feature<cuemender::SoundStripFeature>()->Strip();
    // Nothing is said on opening; the notice comes with the attempt to play.
    EXPECT_FALSE(strip.SaysNoSoundDevice());
    form->show();
    QTest::keyClick(form.get(), Qt::Key_Space);
    QElapsedTimer waited;
    waited.start();
    // Playback advances through the event loop, so events are processed while waiting. Ten seconds
    // is the limit, after which the check below fails instead of hanging.
    while (form->VideoPlayer->Position() < 5 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(form->VideoPlayer->Position(), 5);  // the picture runs on the system clock
    EXPECT_TRUE(strip.SaysNoSoundDevice());
    QTest::keyClick(form.get(), Qt::Key_Space);
    Settle();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}
