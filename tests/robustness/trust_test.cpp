// SPDX-License-Identifier: GPL-3.0-or-later
// No work and no byte lost in the window: unsaved conversions asked about before they go, the
// unsaved mark true to the file, a failed video open keeping the video, files that are no subtitle
// or were changed by another program never written over unasked, the frame-rate line never a
// point, broken results refused or asked about with No first, messages that say what to do, and
// nothing of a file or video before left showing.
#include "window_fixture.h"

#include "app/features/window_title.h"
#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "video/sound_strip.h"
#include "app/features/sound_strip_feature.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::string Lines(int count, const char* first = "")
{
    return first + NumberedLines(count, {.start = 100});
}

class Trust : public WindowTest {
protected:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form.get(), key, modifiers);
        Settle();
    }
    // The active point on line `line` (from 0) at video frame `frame`, as a user puts it there:
    // HOME and DOWN, the frame in the wanted-frame field.
    void Point(int line, int frame)
    {
        Key(Qt::Key_Home);
        for (int i = 0; i < line; ++i)
            Key(Qt::Key_Down);
        (form->FirstPoint->isEnabled() ? form->FirstWantFrame : form->LastWantFrame)->setText(QString::number(frame));
    }
    // Both points and ENTER, ENTER; `answer` for the question, when it comes.
    void Convert(int firstLine, int firstFrame, int lastLine, int lastFrame,
                 std::optional<toolkit::Answer> answer = toolkit::Answer::Yes)
    {
        Point(firstLine, firstFrame);
        Key(Qt::Key_Return);
        Point(lastLine, lastFrame);
        if (answer)
            confirmAnswers.push_back(*answer);
        Key(Qt::Key_Return);
    }
    bool Unsaved() const { return form->windowTitle().startsWith(u'*'); }
    // File > Exit in a running event loop: whether the program's loop really ended.
    bool ExitEndsTheProgram()
    {
        QTimer::singleShot(0, form.get(), [this] { form->Exit1->trigger(); });
        QTimer::singleShot(300, form.get(), [] { QCoreApplication::exit(99); });
        return QCoreApplication::exec() == 0;
    }
};

}  // namespace

TEST_F(Trust, EveryWayOfLeavingUnsavedWorkAsksFirst)
{
    enum class Way { Exit, CloseBox, OpenAnother };
    const std::pair<Way, const char*> ways[] = {{Way::Exit, "File > Exit and Ctrl+Q"},
                                                {Way::CloseBox, "the close box and Alt+F4"},
                                                {Way::OpenAnother, "another subtitle"}};
    const std::string original = Lines(10);
    for (const auto& [way, wayName] : ways) {
        for (const char* answer : {"&Cancel", "&Discard", "&Save"}) {
            SCOPED_TRACE(std::string(wayName) + ", " + answer);
            form = std::make_unique<TForm1>();
            choicesShown.clear();
            const std::string path = WriteFile("a.sub", original);
            const std::string other = WriteFile("b.sub", Lines(3));
            OpenSubtitle(path);
            Convert(1, 300, 8, 1000);
            ASSERT_TRUE(Unsaved());
            const std::vector<std::string> converted = form->SubtitleDoc.Text().lines;

            choiceAnswers.push_back(answer);
            bool left = false;
            switch (way) {
            case Way::Exit: left = ExitEndsTheProgram(); break;
            case Way::CloseBox: left = form->close(); break;
            case Way::OpenAnother:
                OpenSubtitle(other);
                left = form->SubtitleDoc.Path() == other;
                break;
            }
            ASSERT_EQ(choicesShown.size(), 1u);
            EXPECT_TRUE(choicesShown[0].startsWith("Save the changes to a.sub")) << choicesShown[0].toStdString();
            const bool cancelled = std::string(answer) == "&Cancel";
            EXPECT_EQ(left, !cancelled);
            if (cancelled) {  // everything as it was, the undo history too
                EXPECT_EQ(form->SubtitleDoc.Text().lines, converted);
                EXPECT_TRUE(form->SubtitleDoc.History().CanUndo());
                EXPECT_TRUE(Unsaved());
            }
            EXPECT_EQ(ReadFile(path) == original, std::string(answer) != "&Save");
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        }
    }
    // Nothing unsaved: nothing asked.
    form = std::make_unique<TForm1>();
    choicesShown.clear();
    OpenSubtitle(WriteFile("c.sub", Lines(3)));
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(choicesShown.empty());
}

TEST_F(Trust, TheUnsavedMarkSaysWhetherTheLinesDifferFromTheFile)
{
    OpenSubtitle(WriteFile("a.sub", Lines(10)));
    Convert(1, 300, 8, 1000);
    EXPECT_TRUE(Unsaved());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Unsaved());  // undone back to the file's lines
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Unsaved());
    form->Save1->trigger();
    EXPECT_FALSE(Unsaved());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Unsaved());  // the file now holds the converted lines
    EXPECT_TRUE(errors.empty());
}

TEST_F(Trust, AFailedVideoOpenKeepsTheVideoThatWasOpen)
{
    using cuemender::test::VideoKind;
    const std::string video = cuemender::test::MakeVideoFixture(VideoKind::H264Mkv, 60);
    const std::string notVideo = WriteFile("notes.mkv", "plain text, no video\n");
    OpenVideo(video);
    for (int i = 0; i < 7; ++i)
        Key(Qt::Key_Right);
    const QString title = form->windowTitle();
    OpenVideo(notVideo);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Cannot open video file")) << errors[0].toStdString();
    EXPECT_EQ(form->VideoPlayer->FileName(), QString::fromStdString(video));
    EXPECT_NE(form->VideoPlayer->Mode(), cuemender::MediaMode::NotReady);
    EXPECT_EQ(form->VideoPlayer->Position(), 7);
    EXPECT_EQ(form->FirstWantFrame->text(), "7");
    EXPECT_FALSE(form->FlatPanel->isHidden());
    EXPECT_EQ(form->windowTitle(), title);
    Key(Qt::Key_Right);  // and it still steps
    EXPECT_EQ(form->FirstWantFrame->text(), "8");
}

TEST_F(Trust, SaveAsIsGreyedWhileNothingIsOpen)
{
    EXPECT_FALSE(form->Saveas1->isEnabled());
    EXPECT_FALSE(form->Save1->isEnabled());
    OpenSubtitle(WriteFile("a.sub", Lines(3)));
    EXPECT_TRUE(form->Saveas1->isEnabled());
}

TEST_F(Trust, AFileThatIsNoSubtitleIsNeverWrittenBack)
{
    const std::string zip = std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + std::string(300, '\x01');
    const std::string path = WriteFile("archive.sub", zip);
    OpenSubtitle(path);
    Settle();
    ASSERT_EQ(messages.size(), 1u);  // the warning on opening
    form->Save1->trigger();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Cannot save file " + QString::fromStdString(path) + ".\n"))
        << errors[0].toStdString();
    Key(Qt::Key_Return);
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Key(Qt::Key_Return);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1].startsWith("Cannot convert the subtitle.\nThe file is not a text file"))
        << errors[1].toStdString();
    EXPECT_EQ(ReadFile(path), zip);
    EXPECT_FALSE(Unsaved());
}

TEST_F(Trust, AChangeMadeOnDiskIsNotOverwrittenUnasked)
{
    const std::string path = WriteFile("a.sub", Lines(10));
    OpenSubtitle(path);
    Convert(1, 300, 8, 1000);
    const std::string converted = ReadFile(path);  // still the file's own bytes

    // Another program adds a line: Save asks, and Cancel keeps both sides.
    const std::string added = Lines(11);
    WriteFile("a.sub", added);
    choiceAnswers.push_back("&Cancel");
    form->Save1->trigger();
    ASSERT_EQ(choicesShown.size(), 1u);
    EXPECT_TRUE(choicesShown[0].endsWith("was changed by another program since it was opened or saved here."));
    EXPECT_EQ(ReadFile(path), added);
    EXPECT_TRUE(Unsaved());

    // Reload: the file's lines, nothing unsaved, nothing written.
    choiceAnswers.push_back("&Reload");
    form->Save1->trigger();
    EXPECT_EQ(ReadFile(path), added);
    EXPECT_EQ(form->SubtitleDoc.LineCount(), 11);
    EXPECT_FALSE(Unsaved());

    // A typo fixed in place, same size and time: still seen; Overwrite writes.
    Convert(1, 300, 8, 1000);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::string fixed = added;
    fixed[fixed.size() - 3] = 'X';
    WriteFile("a.sub", fixed);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    choiceAnswers.push_back("&Overwrite");
    form->Save1->trigger();
    EXPECT_EQ(choicesShown.size(), 3u);
    EXPECT_NE(ReadFile(path), fixed);
    EXPECT_EQ(ReadFile(path).rfind("{200}{250}L0\r\n{300}{350}L1", 0), 0u) << ReadFile(path);
    EXPECT_FALSE(Unsaved());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    (void)converted;
}

TEST_F(Trust, SaveAsOverTheOpenFileKeepsItsFormat)
{
    // A SubRip file named .sub; Save As under its own name, where the name says MicroDVD.
    const std::string subRip =
        "1\r\n00:00:04,000 --> 00:00:06,000\r\nHello\r\n\r\n2\r\n00:00:40,000 --> 00:00:42,000\r\nBye\r\n";
    const std::string path = WriteFile("ep.sub", subRip);
    OpenSubtitle(path);
    Convert(0, 110, 1, 1010);
    ASSERT_TRUE(Unsaved());
    saveAnswers.push_back(QString::fromStdString(path));
    form->Saveas1->trigger();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    const std::string written = ReadFile(path);
    EXPECT_EQ(written.rfind("1\r\n00:00:04,", 0), 0u) << written;
    EXPECT_NE(written, subRip);
    EXPECT_FALSE(Unsaved());
    EXPECT_EQ(form->SubtitleDoc.Format(), cuemender::SubtitleFormat::SubRip);
}

TEST_F(Trust, TheFrameRateLineIsNeverAPoint)
{
    OpenSubtitle(WriteFile("a.sub", Lines(5, "{1}{1}23.976\r\n")));
    EXPECT_EQ(form->CurrentLine, 1);  // the first subtitle line
    EXPECT_EQ(form->FirstSubFrame->text(), "100");
    Key(Qt::Key_Home);
    EXPECT_EQ(form->CurrentLine, 0);
    Key(Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "No point was stored.\nLine 1 is the frame-rate line ({1}{1}23.976), not a subtitle: it is "
              "never a sync point. Choose a subtitle line.");
    EXPECT_TRUE(form->FirstPoint->isEnabled());  // still the first point
}

TEST_F(Trust, MessagesSayWhatToDo)
{
    OpenSubtitle(WriteFile("a.sub", Lines(20)));
    Key(Qt::Key_Return);
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Key(Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("'WantedFrame' is not a valid integer value.\nNo video is open: open the video"))
        << errors[0].toStdString();

    Key(Qt::Key_Escape);
    Convert(13, 500, 13, 900);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "Floating point division by zero.\nBoth points are on line 14: choose two different lines.");
    EXPECT_FALSE(Unsaved());
}

TEST_F(Trust, ABrokenResultIsAskedAboutWithNoFirstOrRefused)
{
    const std::string bytes = Lines(10);
    const std::string path = WriteFile("a.sub", bytes);
    OpenSubtitle(path);
    // The later line at the earlier frame: every line would end before it starts.
    Convert(1, 900, 8, 200, toolkit::Answer::No);
    ASSERT_EQ(confirmDefaults.size(), 1u);
    EXPECT_EQ(confirmDefaults[0], toolkit::Answer::No);
    ASSERT_EQ(confirmDetailsShown.size(), 1u);
    EXPECT_NE(confirmDetailsShown[0].indexOf("would end before it starts"), -1) << confirmDetailsShown[0].toStdString();
    EXPECT_FALSE(Unsaved());

    // A plain conversion keeps Yes as the default.
    Key(Qt::Key_Escape);
    Convert(1, 300, 8, 1000, toolkit::Answer::No);
    EXPECT_EQ(confirmDefaults.back(), toolkit::Answer::Yes);

    // Frames past the range of frame numbers: refused before the question.
    Key(Qt::Key_Escape);
    const size_t asked = confirmShown.size();
    Convert(1, 2147483647, 8, 2147483646, std::nullopt);
    EXPECT_EQ(confirmShown.size(), asked);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Nothing was converted.\nLine ")) << errors[0].toStdString();
    EXPECT_EQ(form->SubtitleDoc.Text().lines[0], "{100}{150}L0");
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(Trust, NothingOfTheFileOrVideoBeforeStaysShown)
{
    using cuemender::test::VideoKind;
    OpenSubtitle(WriteFile("a.sub", Lines(10)));
    OpenVideo(cuemender::test::MakeVideoFixture(VideoKind::H264Mkv, 60));
    Point(2, 20);
    Key(Qt::Key_Return);
    Point(7, 50);
    auto* strip = &form->Feature<cuemender::SoundStripFeature>()->Strip();
    Key(Qt::Key_Escape);  // both points stored
    EXPECT_EQ(strip->FirstPointMark(), 20);
    EXPECT_EQ(strip->LastPointMark(), 50);

    // Another video: the marks named frames of the one before.
    OpenVideo(cuemender::test::MakeVideoFixture(VideoKind::H264Mp4, 70));
    EXPECT_FALSE(strip->FirstPointMark().has_value());
    EXPECT_FALSE(strip->LastPointMark().has_value());
    Point(3, 30);
    Key(Qt::Key_Return);  // stored anew: shown
    EXPECT_EQ(strip->FirstPointMark(), 30);

    // Another subtitle: the last point's panel shows nothing of the file before.
    EXPECT_EQ(form->LastSubtitle->text(), "L7");
    OpenSubtitle(WriteFile("b.sub", Lines(3)));
    EXPECT_EQ(form->LastSubFrame->text(), "SubFileFrame");
    EXPECT_EQ(form->LastWantFrame->text(), "WantedFrame");
    EXPECT_EQ(form->LastSubtitle->text(), "Last Subtitle Line");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}
