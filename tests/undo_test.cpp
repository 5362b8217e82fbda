// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of conversions through the window's menu and keys.
#include "window_fixture.h"

#include "subtitle/text_encoding.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QAction>
#include <QActionGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using ConversionUndo = WindowTest;

namespace {

// Drives conversions in the window and checks that undo and redo restore the subtitle lines
// together with the state around them. A test opens this text, fills the four frame fields,
// converts, and keeps copies of the lines to compare with after each step. The cases cover the
// menu's layout and keys, the keys pressed while a frame field has the focus, and the loss of the
// steps once another file is opened. The text has no frame-rate line, so index 1 is the cue "Two",
// and index 2 is the blank line.
const std::string kText = "{100}{150}One\r\n{200}{250}Two\r\n\r\n{300}{350}Three\r\n";

// The wanted frames come first, then the subtitle frames they belong to: s1 is to land on w1 and
// s2 on w2.
void SetFields(TForm1& form, const char* w1, const char* w2, const char* s1, const char* s2)
{
    form.FirstWantFrame->setText(w1);
    form.LastWantFrame->setText(w2);
    form.FirstSubFrame->setText(s1);
    form.LastSubFrame->setText(s2);
}

// Returns a copy, so a snapshot taken before a conversion keeps its old lines.
std::vector<std::string> Lines(const TForm1& form)
{
    return form.SubtitleEdit->Document().lines;
}

}  // namespace

TEST_F(ConversionUndo, MenusBetweenFileAndHelpWithGreyedItemsAndTheirKeys)
{
    QStringList titles;
    for (QAction* a : form->MainMenu->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Help"}));

    const QList<QAction*> edit = form->Edit1->actions();
    // Fatal on a mismatch, because the next lines index the list.
    ASSERT_EQ(edit.size(), 2);
    EXPECT_EQ(edit[0], form->UndoConversion1);
    EXPECT_EQ(edit[1], form->RedoConversion1);
    EXPECT_EQ(form->UndoConversion1->text(), "&Undo Conversion");
    EXPECT_EQ(form->RedoConversion1->text(), "&Redo Conversion");
    EXPECT_EQ(form->UndoConversion1->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(form->RedoConversion1->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_FALSE(form->UndoConversion1->isEnabled());
    EXPECT_FALSE(form->RedoConversion1->isEnabled());

    // The encodings come last in the View menu: Auto-detect (checked), then one item each.
    ASSERT_FALSE(form->View1->actions().isEmpty());
    EXPECT_EQ(form->View1->actions().back()->menu(), form->CharacterEncoding1);
    EXPECT_EQ(form->CharacterEncoding1->title(), "Character &Encoding");
    const QList<QAction*> choices = form->EncodingChoices->actions();
    // One more than the encodings, for Auto-detect at index 0; the encodings therefore start at
    // index 1.
    ASSERT_EQ(choices.size(), static_cast<qsizetype>(cuemender::KnownEncodings().size() + 1));
    EXPECT_TRUE(choices[0]->text().startsWith("&Auto-detect"));
    EXPECT_TRUE(choices[0]->isChecked());
    EXPECT_EQ(choices[2]->text(), "Central European (Windows-1250)");
    EXPECT_EQ(choices[4]->data().toString(), "WINDOWS-1251");
}

TEST_F(ConversionUndo, KeysUndoAndRedoEvenFromAFrameFieldAndLeaveEverythingElse)
{
    form->show();
    OpenSubtitle(WriteFile("a.sub", kText));
    const auto original = Lines(*form);
    form->AcceptFirstPoint();  // the last point active, at line 0
    form->CurrentLine = 1;
    form->SelectSubtitleLine(1);
    // 100 goes to 110 and 300 to 310, a shift of 10 frames; the second conversion starts from
    // those results and adds 10 more. "Two" thus starts at 200, then 210, then 220.
    SetFields(*form, "110", "310", "100", "300");
    form->ConvertSubtitle();
    const auto once = Lines(*form);
    SetFields(*form, "120", "320", "110", "310");
    form->ConvertSubtitle();
    const auto twice = Lines(*form);
    ASSERT_EQ(twice[1], "{220}{270}Two");
    EXPECT_TRUE(form->UndoConversion1->isEnabled());
    EXPECT_FALSE(form->RedoConversion1->isEnabled());

    // Typed into the wanted frame field: the field's own undo must not take the key.
    form->LastWantFrame->setFocus();
    form->LastWantFrame->clear();
    QTest::keyClicks(form->LastWantFrame, "777");
    errors.clear();  // with no video, the typed frame cannot be shown
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> lines;
        bool canUndo, canRedo;
    };
    // The lines expected after each key, in order: the steps build on each other, so a row cannot
    // be moved or dropped alone.
    const Step steps[] = {
        {Qt::Key_Z, Qt::ControlModifier, once, true, true},
        {Qt::Key_Z, Qt::ControlModifier, original, false, true},
        {Qt::Key_Z, Qt::ControlModifier, original, false, true},  // nothing left: consumed all the same
        {Qt::Key_Y, Qt::ControlModifier, once, true, true},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, twice, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.lines[1]);
        QTest::keyClick(form->LastWantFrame, s.key, s.modifiers);
        EXPECT_EQ(Lines(*form), s.lines);
        EXPECT_EQ(form->UndoConversion1->isEnabled(), s.canUndo);
        EXPECT_EQ(form->RedoConversion1->isEnabled(), s.canRedo);
        EXPECT_EQ(form->LastWantFrame->text(), "777");
        EXPECT_EQ(form->CurrentLine, 1);
        EXPECT_FALSE(form->FirstPoint->isEnabled());
        // Characters 1 to 3 of the line are its start frame, so the field must follow the steps as
        // 210, 200, 200, 210, 220, while the typed 777 stays.
        EXPECT_EQ(form->LastSubFrame->text(), QString::fromStdString(s.lines[1].substr(1, 3)));
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(ConversionUndo, TheMenuUndoesAndOpeningAnotherFileForgetsTheSteps)
{
    OpenSubtitle(WriteFile("a.sub", kText));
    const auto original = Lines(*form);
    // A shift of 100 frames: {100}{150} becomes {200}{250}.
    SetFields(*form, "200", "400", "100", "300");
    form->ConvertSubtitle();
    form->UndoConversion1->trigger();
    EXPECT_EQ(Lines(*form), original);
    form->RedoConversion1->trigger();
    EXPECT_EQ(Lines(*form)[0], "{200}{250}One");
    EXPECT_EQ(form->FirstSubtitle->text(), "One");

    // A file that cannot be read changes nothing, the steps included.
    OpenSubtitle((dir / "missing.sub").string());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(form->UndoConversion1->isEnabled());
    // Queued before the file is opened, since the question comes up during that call.
    choiceAnswers.push_back("&Discard");  // the conversion is not saved: asked first
    OpenSubtitle(WriteFile("b.sub", kText));
    EXPECT_FALSE(form->UndoConversion1->isEnabled());
    EXPECT_FALSE(form->RedoConversion1->isEnabled());
    form->UndoConversion1->trigger();
    // Both files hold the same text, so the first snapshot also describes the second file.
    EXPECT_EQ(Lines(*form), original);
}
