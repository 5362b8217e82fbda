// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>

using SyncPoints = WindowTest;

namespace {

bool FirstActive(const TForm1& f)
{
    const bool first = f.FirstPoint->isEnabled();
    // Exactly one point's four controls are enabled.
    for (QWidget* w : {static_cast<QWidget*>(f.FirstSubFrame), static_cast<QWidget*>(f.FirstWantFrame),
                       static_cast<QWidget*>(f.FirstSubtitle)})
        EXPECT_EQ(w->isEnabled(), first);
    for (QWidget* w : {static_cast<QWidget*>(f.LastPoint), static_cast<QWidget*>(f.LastSubFrame),
                       static_cast<QWidget*>(f.LastWantFrame), static_cast<QWidget*>(f.LastSubtitle)})
        EXPECT_EQ(w->isEnabled(), !first);
    return first;
}

void Key(TForm1& f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(&f, key, mods);
}

}  // namespace

TEST_F(SyncPoints, EnterStoresTheFirstPointAndEscReturnsToIt)
{
    OpenSubtitle(WriteFile("a.sub", NumberedLines(100)));
    form->CurrentLine = 12;
    form->SelectSubtitleLine(12);

    Key(*form, Qt::Key_Escape);  // nothing happens on the first point
    EXPECT_TRUE(FirstActive(*form));
    EXPECT_EQ(form->CurrentLine, 12);

    Key(*form, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(FirstActive(*form));
    EXPECT_EQ(form->FirstPointLine, 12);
    EXPECT_EQ(form->FirstPointFrame, -1);  // "WantedFrame" is not a number: no message
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(form->CurrentLine, 0);  // the last point's stored line, 0 the first time
    EXPECT_EQ(form->LastSubFrame->text(), "0");
    EXPECT_EQ(form->LastSubtitle->text(), "L0");
    EXPECT_EQ(form->LastWantFrame->text(), "WantedFrame");  // not written by the switch

    form->CurrentLine = 80;
    form->SelectSubtitleLine(80);
    Key(*form, Qt::Key_Escape);
    EXPECT_TRUE(FirstActive(*form));
    EXPECT_EQ(form->LastPointLine, 80);
    EXPECT_EQ(form->CurrentLine, 12);
    EXPECT_EQ(form->FirstSubFrame->text(), "1200");
    EXPECT_EQ(form->FirstSubtitle->text(), "L12");

    form->CurrentLine = 20;
    form->SelectSubtitleLine(20);
    Key(*form, Qt::Key_Enter);
    EXPECT_EQ(form->FirstPointLine, 20);
    EXPECT_EQ(form->CurrentLine, 80);
    EXPECT_EQ(form->LastSubFrame->text(), "8000");
}

TEST_F(SyncPoints, AStoredLineBeyondAShorterSubtitleIsKeptAsItIs)
{
    OpenSubtitle(WriteFile("long.sub", NumberedLines(100)));
    form->CurrentLine = 40;
    form->SelectSubtitleLine(40);
    Key(*form, Qt::Key_Return);
    Key(*form, Qt::Key_Escape);  // back on the first point, line 40
    OpenSubtitle(WriteFile("short.sub", NumberedLines(10)));
    Key(*form, Qt::Key_Return);
    Key(*form, Qt::Key_Escape);
    EXPECT_EQ(form->CurrentLine, 0);  // first point stored anew at line 0 after the open

    form->FirstPointLine = 40;
    form->SwitchPoint();  // to the last point
    form->SwitchPoint();  // and back: line 40 of a 10-line text
    EXPECT_EQ(form->CurrentLine, 40);
    EXPECT_EQ(form->SubtitleEdit->SelStart(), form->SubtitleEdit->LineStart(9));
    EXPECT_EQ(form->FirstSubFrame->text(), "");  // line 40 reads as empty
    Key(*form, Qt::Key_Up);
    EXPECT_EQ(form->CurrentLine, 9);
}

TEST_F(SyncPoints, ConfirmationAnswersAndAFailingConversion)
{
    const std::string path = WriteFile("a.sub", NumberedLines(5));
    OpenSubtitle(path);
    Key(*form, Qt::Key_Return);  // last point active
    const auto before = form->SubtitleEdit->Document().lines;

    for (toolkit::Answer answer : {toolkit::Answer::No, toolkit::Answer::Closed}) {
        confirmAnswers.push_back(answer);
        Key(*form, Qt::Key_Return);
        EXPECT_EQ(form->SubtitleEdit->Document().lines, before);
        EXPECT_FALSE(FirstActive(*form));
    }
    ASSERT_EQ(confirmShown.size(), 2u);
    EXPECT_EQ(confirmShown[0], "Convert Subtitle Using Selected Points?");

    // Yes with a wanted frame still reading "WantedFrame": the view comes back, nothing changed.
    form->show();
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Key(*form, Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("'WantedFrame' is not a valid integer value.\nNo video is open"))
        << errors[0].toStdString();
    EXPECT_TRUE(form->SubtitleEdit->isVisible());
    EXPECT_EQ(form->SubtitleEdit->Document().lines, before);
    EXPECT_FALSE(FirstActive(*form));

    // Yes with the four fields set: every line is re-timed, the last point stays active.
    form->FirstWantFrame->setText("110");
    form->LastWantFrame->setText("410");
    form->FirstSubFrame->setText("100");
    form->LastSubFrame->setText("400");
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Key(*form, Qt::Key_Return);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(form->SubtitleEdit->LineText(0), "{10}{60}L0");
    EXPECT_TRUE(form->SubtitleEdit->isVisible());
    EXPECT_FALSE(FirstActive(*form));
}

TEST_F(SyncPoints, OpeningAnotherSubtitleStartsBothPointsAnew)
{
    // ENTER on line 50 of one file, then another file: END, ENTER must store the new file's last
    // line as the first point, not convert with a line the new file does not have.
    OpenSubtitle(WriteFile("first.sub", NumberedLines(100)));
    form->CurrentLine = 50;
    form->SelectSubtitleLine(50);
    Key(*form, Qt::Key_Return);
    ASSERT_FALSE(FirstActive(*form));
    form->CurrentLine = 70;
    form->SelectSubtitleLine(70);

    OpenSubtitle(WriteFile("second.sub", NumberedLines(10)));
    EXPECT_TRUE(FirstActive(*form));
    EXPECT_EQ(form->FirstPointLine, 0);
    EXPECT_EQ(form->LastPointLine, 0);
    EXPECT_EQ(form->FirstSubFrame->text(), "0");
    EXPECT_EQ(form->FirstSubtitle->text(), "L0");

    Key(*form, Qt::Key_End);
    Key(*form, Qt::Key_Return);  // stores the first point; no confirmation is asked
    EXPECT_TRUE(confirmShown.empty());
    EXPECT_EQ(form->FirstPointLine, 9);
    EXPECT_FALSE(FirstActive(*form));
    EXPECT_TRUE(errors.empty());
}
