// SPDX-License-Identifier: GPL-3.0-or-later
// The habits in the window: the empty window's hint, the standard keys reaching their commands
// and leaving the key map alone, the title, Save and Save as, the confirmation's details and why
// Suggest Sync Points is greyed.
#include "window_fixture.h"

#include "app/features/empty_hint.h"
#include "app/features/standard_shortcuts.h"
#include "app/features/window_title.h"
#include "tests/media/video_fixtures.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using Habits = WindowTest;
using cuemender::test::MakeVideoFixture;
using cuemender::test::VideoKind;

namespace {

// The window shown and active, so that its menu shortcuts are live as under a window manager.
void Activate(TForm1& form)
{
    // The window has to be shown before it can become active. The fatal assertion returns only
    // from this helper, so the calling test runs on after a failure here.
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// A key pressed as the user presses it: to the widget that has the focus.
void Press(TForm1& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // focusWidget() is null while no child has taken the focus, and then the key goes to the
    // window itself.
    QWidget* to = form.focusWidget() != nullptr ? form.focusWidget() : &form;
    QTest::keyClick(to, key, modifiers);
}

// Closes the next modal box once it is shown, keeping its title and the text of its page.
struct ModalCloser {
    // Both strings stay empty if no modal box turns up, so a test that compares them fails instead
    // of hanging.
    QString title;
    QString text;
    void Arm()
    {
        // The zero timer fires from the next event loop that runs, which is the box's own loop
        // once it opens. Arm() must therefore come before the call that opens the box, and this
        // object must outlive the timer because the lambda holds its pointer.
        QTimer::singleShot(0, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (box == nullptr)
                return;
            // Title and text are read before close(), since closing lets the box's loop end and
            // its owner may then destroy it.
            title = box->windowTitle();
            if (auto* page = box->findChild<QTextBrowser*>())
                text = page->toPlainText();
            box->close();
        });
    }
};

bool HintShown(TForm1& form)
{
    // isVisibleTo() tells whether the label would show if the window did. isVisible() would be
    // false in tests that never show the window.
    return form.Feature<cuemender::EmptyWindowHint>()->Label()->isVisibleTo(&form);
}

QString Version()
{
    return QStringLiteral(CUEMENDER_VERSION);
}

}  // namespace

TEST_F(Habits, TheEmptyWindowHintGoesOnceAFileIsOpen)
{
    EXPECT_TRUE(HintShown(*form));
    const QString hint = form->Feature<cuemender::EmptyWindowHint>()->Label()->text();
    for (const char* part : {"Open Subtitle", "Open Video", "drop", "Ctrl+G"})
        EXPECT_TRUE(hint.contains(QLatin1String(part))) << part;
    OpenSubtitle(WriteFile("a.sub", NumberedLines(3)));
    EXPECT_FALSE(HintShown(*form));

    // A second, empty window, so that the video alone has to hide the hint, with no subtitle open
    // to do it.
    form = std::make_unique<TForm1>();
    EXPECT_TRUE(HintShown(*form));
    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 10));
    // The streamed errors.front() is evaluated only when the assertion fails, so an empty list is
    // never read.
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_FALSE(HintShown(*form));
}

TEST_F(Habits, EachStandardKeyReachesItsCommand)
{
    // Save and Save as are disabled until a subtitle is open, and a disabled action does not
    // answer its shortcut.
    OpenSubtitle(WriteFile("a.sub", NumberedLines(3)));
    // Exit is only watched: the test has no event loop to leave.
    QObject::disconnect(form->Exit1, &QAction::triggered, form.get(), nullptr);
    Activate(*form);
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QAction* action;
    };
    const Case cases[] = {
        {"Open Subtitle", Qt::Key_O, Qt::ControlModifier, form->OpenSubtitle1},
        {"Open Video", Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, form->OpenVideo1},
        {"Save", Qt::Key_S, Qt::ControlModifier, form->Save1},
        {"Save as", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, form->Saveas1},
        {"Exit", Qt::Key_Q, Qt::ControlModifier, form->Exit1},
        {"Keyboard and Workflow", Qt::Key_F1, Qt::NoModifier,
         form->Feature<cuemender::StandardShortcuts>()->KeyboardAndWorkflow()},
    };
    // Declared outside the loop because its title is checked after the last key.
    ModalCloser guide;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed for F1 alone: with another key no guide opens, and the timer would be spent before
        // the box it is meant for.
        if (c.key == Qt::Key_F1)
            guide.Arm();
        EXPECT_EQ(c.action->shortcut(), QKeySequence(c.key | c.modifiers));  // shown in the menu
        QSignalSpy triggered(c.action, &QAction::triggered);
        // An answer is queued for both kinds of dialog whichever key comes next. Those left over,
        // such as both after Ctrl+S, are cleared below so that they cannot answer a later dialog.
        openAnswers.push_back(std::nullopt);  // the open dialogs are cancelled
        saveAnswers.push_back(std::nullopt);
        Press(*form, c.key, c.modifiers);
        EXPECT_EQ(triggered.count(), 1);
        openAnswers.clear();
        saveAnswers.clear();
    }
    EXPECT_EQ(openShown.size(), 3u);  // the first open, then Ctrl+O and Ctrl+Shift+O
    // Save writes to the open file without asking for a name, so the one save dialog comes from
    // Save as.
    EXPECT_EQ(saveShown.size(), 1u);
    EXPECT_EQ(guide.title, "Keyboard and Workflow");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(Habits, NoCommandTakesAKeyOfTheKeyMap)
{
    // Return and Enter are separate key codes, for the main keyboard and the keypad. Twelve keys
    // in four modifier variants give 48 combinations to compare with each shortcut.
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_PageUp, Qt::Key_PageDown,
                            Qt::Key_Home,   Qt::Key_End,   Qt::Key_Up,     Qt::Key_Down,
                            Qt::Key_Escape, Qt::Key_Space, Qt::Key_Left,   Qt::Key_Right};
    const Qt::KeyboardModifiers variants[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                              Qt::ControlModifier | Qt::ShiftModifier};
    const QList<QAction*> actions = form->findChildren<QAction*>();
    // Guards against a pass that proves nothing: with no actions found, the loops below would
    // check nothing.
    ASSERT_GT(actions.size(), 10);
    for (QAction* action : actions)
        for (const QKeySequence& shortcut : action->shortcuts())
            for (Qt::Key key : keys)
                for (Qt::KeyboardModifiers modifiers : variants)
                    EXPECT_NE(shortcut, QKeySequence(key | modifiers)) << action->text().toStdString();
}

TEST_F(Habits, TheKeyMapStillActsWithTheShortcutsLive)
{
    OpenSubtitle(WriteFile("a.sub", NumberedLines(60)));
    Activate(*form);
    Press(*form, Qt::Key_Down);
    EXPECT_EQ(form->CurrentLine, 1);
    Press(*form, Qt::Key_PageDown);
    EXPECT_EQ(form->CurrentLine, 24);
    Press(*form, Qt::Key_End);
    EXPECT_EQ(form->CurrentLine, 59);
    Press(*form, Qt::Key_Home);
    EXPECT_EQ(form->CurrentLine, 0);
    Press(*form, Qt::Key_Down, Qt::ControlModifier);
    Press(*form, Qt::Key_Return);
    EXPECT_FALSE(form->FirstPoint->isEnabled());
    EXPECT_EQ(form->FirstPointLine, 1);
    Press(*form, Qt::Key_Escape);
    EXPECT_TRUE(form->FirstPoint->isEnabled());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(Habits, TheKeyGuideListsTheKeyMapAndTheMenu)
{
    auto* shortcuts = form->Feature<cuemender::StandardShortcuts>();
    const QString text = shortcuts->GuideText();
    // A row is the keys, a tab, the command and a line end. The last two entries stop at the tab,
    // so the wording after it is left free.
    for (const char* row : {"Ctrl+O\tFile > Open Subtitle\n", "Ctrl+Shift+O\tFile > Open Video\n",
                            "Ctrl+S\tFile > Save\n", "Ctrl+Shift+S\tFile > Save as...\n", "Ctrl+Q\tFile > Exit\n",
                            "Ctrl+Z\tEdit > Undo Conversion\n", "Ctrl+G\tTools > Suggest Sync Points\n",
                            "F1\tHelp > Keyboard and Workflow...\n", "\tHelp > About\n", "Up, Down\t", "Escape\t"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(row))) << row;

    // The box shows the same rows as a table.
    ModalCloser box;
    // Armed first, because trigger() may not return until the box is closed.
    box.Arm();
    shortcuts->KeyboardAndWorkflow()->trigger();
    for (const char* cell : {"Ctrl+Shift+O", "File > Open Video", "Shift+Left, Shift+Right", "Escape", "Help > About"})
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(cell))) << cell << "\n" << box.text.toStdString();
}

TEST_F(Habits, TheTitleNamesTheFilesAndMarksAnUnsavedConversion)
{
    QCoreApplication::setApplicationVersion(Version());
    // The window is built again after the application version is set, so that its title is made
    // with that version in place.
    form = std::make_unique<TForm1>();
    EXPECT_EQ(form->windowTitle(), cuemender::kEmptyWindowTitle);
    EXPECT_EQ(form->windowTitle(), "Cuemender " + Version());  // the version --version names
    const std::string path = WriteFile("film.sub", NumberedLines(5));
    OpenSubtitle(path);
    const QString dash = QStringLiteral(" \u2014 ");
    const QString clean = "film.sub" + dash + "Cuemender " + Version();
    EXPECT_EQ(form->windowTitle(), clean);

    Press(*form, Qt::Key_Return);  // the last point
    // Both points move by 10 frames: (410 - 110) / (400 - 100) gives speed 1, so the first line
    // goes from {0}{50} to {10}{60}.
    form->FirstSubFrame->setText("100");
    form->FirstWantFrame->setText("110");
    form->LastSubFrame->setText("400");
    form->LastWantFrame->setText("410");
    // Queued before the key, since the question is asked while the key press is being handled.
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Press(*form, Qt::Key_Return);
    ASSERT_EQ(form->SubtitleEdit->LineText(0), "{10}{60}L0");
    EXPECT_EQ(form->windowTitle(), "*" + clean);

    saveAnswers.push_back(QString::fromStdString((dir / "copy.sub").string()));
    form->Saveas1->trigger();  // a copy: the file itself is still as it was
    EXPECT_EQ(form->windowTitle(), "*" + clean);
    form->Save1->trigger();
    EXPECT_EQ(form->windowTitle(), clean);
    // The mark follows the difference from the saved file, not whether a conversion is applied:
    // the file now holds the converted lines, so undoing them makes the text unsaved.
    Press(*form, Qt::Key_Z, Qt::ControlModifier);  // undo
    EXPECT_EQ(form->windowTitle(), "*" + clean);
    // This saves the unconverted lines, so the redo departs from the file again and brings the
    // mark back.
    form->Save1->trigger();
    Press(*form, Qt::Key_Y, Qt::ControlModifier);  // redo
    EXPECT_EQ(form->windowTitle(), "*" + clean);

    const std::string video = MakeVideoFixture(VideoKind::Mpeg4Avi, 10);
    OpenVideo(video);
    const QString videoName = QFileInfo(QString::fromStdString(video)).fileName();
    EXPECT_EQ(form->windowTitle(), "*film.sub" + dash + videoName + dash + "Cuemender " + Version());
    choiceAnswers.push_back("&Discard");  // the redone conversion is not saved: asked first
    // The mark goes, but the video's name stays in the title, because opening a subtitle does not
    // close the video.
    OpenSubtitle(path);                   // read again: nothing unsaved
    EXPECT_EQ(form->windowTitle(), "film.sub" + dash + videoName + dash + "Cuemender " + Version());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(Habits, SaveIsGreyedUntilASubtitleIsOpenAndSaveAsProposesIt)
{
    EXPECT_FALSE(form->Save1->isEnabled());
    EXPECT_FALSE(form->Saveas1->isEnabled());  // it would only write an empty file
    const std::string path = WriteFile("film.sub", NumberedLines(3));
    OpenSubtitle(path);
    EXPECT_TRUE(form->Save1->isEnabled());
    EXPECT_TRUE(form->Saveas1->isEnabled());

    saveAnswers.push_back(std::nullopt);
    form->Saveas1->trigger();
    // A fatal check, because saveShown[0] is read next.
    ASSERT_EQ(saveShown.size(), 1u);
    const toolkit::SaveDialog& shown = saveShown[0];
    // The whole path is proposed, not the file name alone.
    EXPECT_EQ(shown.FileName, QString::fromStdString(path));
    const QStringList filters = toolkit::QtNameFilters(shown.Filter);
    ASSERT_GE(filters.size(), 2);
    EXPECT_EQ(filters[0], "MDVD Sub Files (*.sub)");
    EXPECT_EQ(shown.FilterIndex, 1);
    EXPECT_EQ(shown.DefaultExt, "sub");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Habits, TheConfirmationTellsWhatThePointsImply)
{
    OpenSubtitle(WriteFile("a.sub", NumberedLines(5)));
    Press(*form, Qt::Key_Return);  // the last point
    struct Case {
        const char* firstWant;
        const char* lastWant;
        QString details;
    };
    // In the second case (350 - 50) / (400 - 100) is again speed 1, with offset -50. The first
    // line starts at frame 0 and would land on -50, which brings the warning. With +10 no line
    // falls below zero.
    const Case cases[] = {
        {"110", "410",
         "First point: subtitle frame 100 shows at video frame 110\n"
         "Last point: subtitle frame 400 shows at video frame 410\n"
         "Speed: unchanged\n"
         "Offset: +10 frames\n"},
        {"50", "350",
         "First point: subtitle frame 100 shows at video frame 50\n"
         "Last point: subtitle frame 400 shows at video frame 350\n"
         "Speed: unchanged\n"
         "Offset: -50 frames\n"
         "Warning: some lines would get negative frames (down to -50).\n"},
    };
    for (const Case& c : cases) {
        form->FirstSubFrame->setText("100");
        form->FirstWantFrame->setText(c.firstWant);
        form->LastSubFrame->setText("400");
        form->LastWantFrame->setText(c.lastWant);
        // No leaves the lines as they are and the last point active, so the next round can set the
        // fields and ask again from the same state.
        confirmAnswers.push_back(toolkit::Answer::No);
        Press(*form, Qt::Key_Return);
        // One details text for each question so far, which makes the two back() values below
        // belong to the same confirmation.
        ASSERT_EQ(confirmDetailsShown.size(), confirmShown.size());
        EXPECT_EQ(confirmShown.back(), "Convert Subtitle Using Selected Points?");
        EXPECT_EQ(confirmDetailsShown.back(), c.details);
    }
    // Fields that hold no frame number: the question alone, and the conversion says what is wrong.
    form->LastWantFrame->setText("WantedFrame");
    confirmAnswers.push_back(toolkit::Answer::No);
    Press(*form, Qt::Key_Return);
    // The two cases and this one make three questions, while the details stay at two because this
    // question came without any.
    EXPECT_EQ(confirmShown.size(), 3u);
    EXPECT_EQ(confirmDetailsShown.size(), 2u);
}

TEST_F(Habits, GreyedSuggestSyncPointsSaysWhy)
{
    QAction* suggest = form->SuggestSyncPoints1;
    // Earlier messages are cleared first, so the result belongs to this key press. No message
    // gives an empty string, which cannot equal the tooltips checked below.
    auto pressed = [&] {
        messages.clear();
        Press(*form, Qt::Key_G, Qt::ControlModifier);
        return messages.empty() ? QString() : messages.front();
    };
    ASSERT_FALSE(suggest->isEnabled());
    EXPECT_TRUE(suggest->toolTip().startsWith("Open a subtitle (Ctrl+O) and a video"))
        << suggest->toolTip().toStdString();
    // A disabled action is not triggered by its shortcut, yet the key still has to be answered,
    // with the same words as the tooltip.
    EXPECT_EQ(pressed(), suggest->toolTip());

    OpenSubtitle(WriteFile("a.sub", NumberedLines(3)));
    // The reason follows what is still lacking: with the subtitle open, only the video is asked
    // for.
    EXPECT_TRUE(suggest->toolTip().startsWith("Open a video")) << suggest->toolTip().toStdString();
    EXPECT_EQ(pressed(), suggest->toolTip());

    OpenVideo(MakeVideoFixture(VideoKind::Mpeg4Avi, 10));  // no sound track
    // Both files are open now and the command is still greyed, so the tooltip has to give a third
    // reason.
    ASSERT_FALSE(suggest->isEnabled());
    EXPECT_TRUE(suggest->toolTip().startsWith("The video has no sound track")) << suggest->toolTip().toStdString();
    EXPECT_EQ(pressed(), suggest->toolTip());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}
