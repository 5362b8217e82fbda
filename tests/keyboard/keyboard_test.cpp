// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using Keyboard = WindowTest;

namespace {
// A line on every frame.
const LineLayout kEveryFrame{.step = 1, .length = 1};
}  // namespace

TEST_F(Keyboard, LineKeysMoveTheCurrentLineWithClamping)
{
    OpenSubtitle(WriteFile("a.sub", NumberedLines(1000, kEveryFrame)));
    struct Case {
        int32_t from;
        int key;
        int32_t to;
    };
    const Case cases[] = {
        {0, Qt::Key_Up, 0},           {5, Qt::Key_Up, 4},           {5, Qt::Key_Down, 6},
        {970, Qt::Key_PageDown, 993}, {990, Qt::Key_PageDown, 999}, {10, Qt::Key_PageUp, 0},
        {500, Qt::Key_End, 999},      {500, Qt::Key_Home, 0},       {999, Qt::Key_Down, 999},
    };
    for (const auto& c : cases) {
        form->CurrentLine = c.from;
        QTest::keyClick(form.get(), static_cast<Qt::Key>(c.key), Qt::ShiftModifier);  // modifiers don't matter
        EXPECT_EQ(form->CurrentLine, c.to) << c.from << " key " << c.key;
        EXPECT_EQ(form->SubtitleEdit->SelStart(), form->SubtitleEdit->LineStart(c.to));
        EXPECT_EQ(form->FirstSubFrame->text(), QString::number(c.to));
        EXPECT_EQ(form->FirstSubtitle->text(), "L" + QString::number(c.to));
    }
}

TEST_F(Keyboard, LineKeysOnAnEmptyView)
{
    const std::pair<int, int32_t> cases[] = {{Qt::Key_End, 0}, {Qt::Key_Home, 0},      {Qt::Key_Down, -1},
                                             {Qt::Key_Up, 0},  {Qt::Key_PageDown, -1}, {Qt::Key_PageUp, 0}};
    for (auto [key, current] : cases) {
        QTest::keyClick(form.get(), static_cast<Qt::Key>(key));
        EXPECT_EQ(form->CurrentLine, current) << key;
    }
}

TEST_F(Keyboard, FrameKeysAndSpaceDoNothingBeforeAVideoIsChosen)
{
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Space}) {
        for (auto mods : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
            QTest::keyClick(form.get(), key, mods);
            EXPECT_EQ(form->FirstWantFrame->text(), "WantedFrame");
            EXPECT_EQ(form->VideoTrackBar->Position(), 0);
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Keyboard, KeysReachTheMapWhereverTheFocusIsAndActedKeysAreConsumed)
{
    OpenSubtitle(WriteFile("a.sub", NumberedLines(50, kEveryFrame)));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Return);  // the last point becomes active; its fields are editable
    ASSERT_FALSE(form->FirstPoint->isEnabled());
    form->LastWantFrame->setFocus();
    form->LastWantFrame->setText("12");
    form->LastWantFrame->setCursorPosition(2);

    // DOWN in the field moves the line, and the field does not see it.
    QTest::keyClick(form->focusWidget(), Qt::Key_Down);
    EXPECT_EQ(form->CurrentLine, 1);
    // Keys the map does not act on reach the field: digits are typed (no video: no bar move).
    QTest::keyClick(form->focusWidget(), Qt::Key_3);
    EXPECT_EQ(form->LastWantFrame->text(), "123");
    // Before any video SPACE is not acted on, so it is typed (and the bad number reported).
    QTest::keyClick(form->focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form->LastWantFrame->text(), "123 ");
    // The typed number moved the bar, whose step needs an open video.
    EXPECT_EQ(errors, (std::vector<QString>{"No MCI device open.", "'123 ' is not a valid integer value."}));
}

TEST_F(Keyboard, NoKeyReachesTheMapWhileAModalBoxIsOpen)
{
    OpenSubtitle(WriteFile("a.sub", NumberedLines(50, kEveryFrame)));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QMessageBox box(QMessageBox::Information, "x", "modal", QMessageBox::Ok, form.get());
    int32_t lineWhileOpen = -1;
    QTimer::singleShot(0, [&] {
        QTest::keyClick(form.get(), Qt::Key_Down);
        QTest::keyClick(&box, Qt::Key_Down);
        lineWhileOpen = form->CurrentLine;
        box.accept();
    });
    box.exec();
    EXPECT_EQ(lineWhileOpen, 0);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QWidget* focus = form->focusWidget();
    QTest::keyClick(focus != nullptr ? focus : form.get(), Qt::Key_Down);
    EXPECT_EQ(form->CurrentLine, 1);
}
