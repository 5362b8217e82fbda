// SPDX-License-Identifier: GPL-3.0-or-later
// Files named on the command line or dropped on the window open exactly as through File > Open
// Subtitle and File > Open Video: same state afterwards, same error boxes, no dialog.
#include "window_fixture.h"

#include "app/command_line.h"
#include "app/features/file_opening.h"
#include "media/media_player.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <functional>

using namespace cuemender::test;

namespace {

// What a user sees of the window after opening files.
struct Seen {
    QString subtitleFile;
    // These counters, like the selection and video fields below, are compared exactly, so both
    // ways of opening must also leave the cursor and playback position alike.
    int lines, currentLine;
    int64_t selStart, selLength;
    QString firstSubFrame, firstSubtitle, firstWantFrame;
    QString videoFile;
    int videoPosition, picture, trackMax;
    bool trackEnabled, panelVisible;
    // Holds the message texts in the order they appeared, so a different wording or a second box
    // makes two snapshots unequal.
    std::vector<QString> errors;

    // A field added to the struct joins every comparison by itself, but PrintTo has to be extended
    // by hand or a mismatch in it won't show in the failure text.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Seen.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << s.subtitleFile.toStdString() << " lines " << s.lines << " current " << s.currentLine << " sel " << s.selStart
        << "+" << s.selLength << " [" << s.firstSubFrame.toStdString() << "|" << s.firstSubtitle.toStdString() << "|"
        << s.firstWantFrame.toStdString() << "] video " << s.videoFile.toStdString() << " at " << s.videoPosition
        << " picture " << s.picture << " bar " << s.trackMax << (s.trackEnabled ? " on" : " off")
        << (s.panelVisible ? " shown" : " hidden");
    for (const QString& e : s.errors)
        *os << " error: " << e.toStdString();
}

class OpenFiles : public WindowTest {
protected:
    Seen Look()
    {
        // Has to precede the reads below, because files handed to OpenFilesLater are not open yet
        // when that call returns.
        Settle();
        // The initialisers are matched to Seen by position. Swapping two neighbours of the same
        // type, such as the line count and the current line, would still compile.
        return {form->SubtitleFileName,
                form->SubtitleEdit->LineCount(),
                form->CurrentLine,
                form->SubtitleEdit->SelStart(),
                form->SubtitleEdit->SelLength(),
                form->FirstSubFrame->text(),
                form->FirstSubtitle->text(),
                form->FirstWantFrame->text(),
                form->VideoPlayer->FileName(),
                form->VideoPlayer->Position(),
                ReadFrameIndex(form->VideoPlayer->CurrentPicture()),
                form->VideoTrackBar->Max(),
                form->VideoTrackBar->isEnabled(),
                form->FlatPanel->isVisible(),
                errors};
    }
    // A new window, shown, with no error seen yet.
    void FreshWindow()
    {
        // The assignment destroys the previous window, so widget pointers taken from it must not
        // be used afterwards.
        form = std::make_unique<TForm1>();
        form->show();
        // Both records belong to the fixture and outlive the window, so entries from an earlier
        // run would otherwise leak into the next snapshot.
        errors.clear();
        openShown.clear();
    }
    // What the File menu gives for these files, subtitle first.
    Seen ThroughMenu(const std::string& subtitle, const std::string& video)
    {
        FreshWindow();
        // An empty name means that kind of file is not part of the case, and its menu command is
        // not run.
        if (!subtitle.empty())
            OpenSubtitle(subtitle);
        if (!video.empty())
            OpenVideo(video);
        return Look();
    }
    Seen ThroughCommandLine(const QStringList& arguments)
    {
        FreshWindow();
        // The first element takes the place of the program name, as in argv; the files follow it.
        const CommandLine line = ParseCommandLine(QStringList{"cuemender"} + arguments);
        EXPECT_FALSE(line.exitCode.has_value());
        form->Feature<cuemender::FileOpening>()->OpenFilesLater(line.files);
        // Checked before Look, which lets the pending opening finish.
        EXPECT_EQ(form->SubtitleFileName, "") << "opened before the event loop ran";
        const Seen seen = Look();
        EXPECT_TRUE(openShown.empty()) << "a dialog was shown";
        return seen;
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        // Two cues, which is where the expected line count of 2 comes from.
        subtitle_ = WriteFile("film.sub", "{100}{250}Hello\n{300}{400}World\n");
        // The 50 here reappears as the expected track bar maximum.
        video_ = MakeVideoFixture(VideoKind::Mpeg4Avi, 50);
    }

    std::string subtitle_, video_;
};

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Drags a file list over a widget and drops it there, as a file manager does.
bool Drop(QWidget* target, const QList<QUrl>& urls)
{
    // The events keep only a pointer to this object. It can live on the stack because sendEvent
    // returns after the event has been handled.
    QMimeData mime;
    mime.setUrls(urls);
    // Text is offered beside the URLs so that a text field has something it could insert, which
    // makes a drop there a real test.
    mime.setText(urls.isEmpty() ? QString() : urls.first().toString());
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the drag never receives a drop, so the refusal is reported as false.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Copy and move are both offered. Answering with move could tell the source to remove its
    // file.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    return drop.isAccepted();
}

}  // namespace

TEST_F(OpenFiles, ArgumentsOpenAsTheMenuDoesInAnyOrder)
{
    const Seen both = ThroughMenu(subtitle_, video_);
    // These assertions guard the reference itself: if the menu opened nothing, two equally empty
    // windows would compare equal.
    ASSERT_TRUE(both.errors.empty()) << both.errors.front().toStdString();
    ASSERT_EQ(both.lines, 2);
    ASSERT_EQ(both.trackMax, 50);
    struct Case {
        QStringList arguments;
        std::string subtitle, video;
    };
    const Case cases[] = {
        {{Q(subtitle_)}, subtitle_, ""},
        {{Q(video_)}, "", video_},
        {{Q(subtitle_), Q(video_)}, subtitle_, video_},
        {{Q(video_), Q(subtitle_)}, subtitle_, video_},
    };
    // Each call builds its own window and returns a copied snapshot, so it doesn't matter which of
    // the two is evaluated first.
    for (const Case& c : cases)
        EXPECT_EQ(ThroughCommandLine(c.arguments), ThroughMenu(c.subtitle, c.video))
            << c.arguments.join(' ').toStdString();
}

TEST_F(OpenFiles, AMissingFileGivesTheMenusErrorBoxAndTheOtherFileStillOpens)
{
    const std::string missingSub = (dir / "gone.sub").string();
    const std::string missingVideo = (dir / "gone.mkv").string();
    struct Case {
        QStringList arguments;
        std::string subtitle, video;
    };
    // The last case names the missing video first, so its failure must not stop the subtitle after
    // it from opening.
    const Case cases[] = {
        {{Q(missingSub)}, missingSub, ""},
        {{Q(missingVideo)}, "", missingVideo},
        {{Q(missingSub), Q(video_)}, missingSub, video_},
        {{Q(missingVideo), Q(subtitle_)}, subtitle_, missingVideo},
    };
    for (const Case& c : cases) {
        const Seen menu = ThroughMenu(c.subtitle, c.video);
        // With exactly one error in the reference, the equality below also proves that the command
        // line shows one box with the same text.
        EXPECT_EQ(menu.errors.size(), 1u);
        EXPECT_EQ(ThroughCommandLine(c.arguments), menu) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(OpenFiles, DroppedFilesOpenAsTheMenuDoesWhereverTheyLand)
{
    const Seen menu = ThroughMenu(subtitle_, video_);
    // Functions rather than pointers, since each round replaces the window and the widget has to
    // be looked up in the new one.
    const std::function<QWidget*()> targets[] = {
        [this] { return form->FirstWantFrame; },  // a text field does not take the file's name
        [this] { return form->SubtitleEdit->viewport(); },
        [this] { return form->centralWidget(); },
    };
    for (const auto& target : targets) {
        FreshWindow();
        QWidget* widget = target();
        // The video comes first in the list, the reverse of the menu order, yet the result has to
        // match.
        EXPECT_TRUE(Drop(widget, {QUrl::fromLocalFile(Q(video_)), QUrl::fromLocalFile(Q(subtitle_))}))
            << widget->metaObject()->className();
        EXPECT_EQ(Look(), menu) << widget->metaObject()->className();
        EXPECT_TRUE(openShown.empty());
    }
}

TEST_F(OpenFiles, DragsWithoutLocalFilesAreLeftToTheWidgets)
{
    form->show();
    // The path ends in .sub, but the URL is not a local file, so the extension alone must not get
    // it accepted.
    EXPECT_FALSE(Drop(form->centralWidget(), {QUrl(QStringLiteral("https://example.org/film.sub"))}));
    EXPECT_FALSE(Drop(form->centralWidget(), {}));
    // Gives a wrongly queued opening time to happen before the checks that nothing was opened.
    Settle();
    EXPECT_EQ(form->SubtitleFileName, "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpenFiles, TheVideoFilterListsEveryContainerThePlayerHandles)
{
    // The string alternates labels and patterns between bars: eight parts make the four filters
    // counted below. The comparison is exact, so adding or reordering an extension means changing
    // this text too.
    EXPECT_EQ(form->OpenDialog1.Filter,
              "All|*.*|MDVD Sub Files|*.sub|Video Files|*.avi;*.mpg;*.mpeg;*.vob;*.mkv;*.webm;*.mp4;*.m4v;*.mov;"
              "*.ts;*.m2ts;*.mts;*.ogv;*.wmv;*.asf;*.flv;*.3gp;*.divx|SubRip Files|*.srt");
    // SubRip comes last, so that the subtitle and video filters keep their places.
    EXPECT_EQ(toolkit::QtNameFilters(form->OpenDialog1.Filter).size(), 4);
}
