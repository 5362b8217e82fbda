// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: fixed size, a read-only wrapped text view, modal showing that can be repeated.
#include "app/window/about.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows the box modally and runs `whileShown` from inside its modal loop, then closes it the
// way the user does (the close box). Returns when the modal showing has ended.
void showModally(TAboutBox& box, const std::function<void()>& whileShown)
{
    // exec() does not return until the box closes, so the work is queued beforehand and runs once
    // the modal loop starts. Capturing by reference works because this function is still waiting
    // in exec() at that time.
    QTimer::singleShot(0, &box, [&] {
        whileShown();
        box.close();
    });
    box.exec();
}

// Equal minimum and maximum sizes fix the window; the resize after showing checks that the limits
// hold in practice.
TEST(AboutBox, HasItsCaptionAndCannotBeResized)
{
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), "AboutBox!");
    EXPECT_EQ(box.minimumSize(), QSize(393, 632));
    EXPECT_EQ(box.maximumSize(), QSize(393, 632));

    box.show();
    box.resize(800, 300);
    EXPECT_EQ(box.size(), QSize(393, 632));
}

TEST(AboutBox, TextViewFillsTheWindow)
{
    TAboutBox box;
    box.show();
    // Geometry is compared after the window is exposed, when its layout has been applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.RichEdit1->geometry(), box.rect());
}

TEST(AboutBox, TextIsReadOnlyButSelectableAndCopyable)
{
    TAboutBox box;
    box.show();
    EXPECT_TRUE(box.RichEdit1->isReadOnly());
    const QString text = box.RichEdit1->toPlainText();
    // With an empty text the comparisons below would pass without proving anything.
    ASSERT_FALSE(text.isEmpty());

    box.RichEdit1->setFocus();
    // Tries typing, deleting and a line break, since each would change an editable text in its own
    // way.
    QTest::keyClicks(box.RichEdit1, "typed");
    QTest::keyClick(box.RichEdit1, Qt::Key_Delete);
    QTest::keyClick(box.RichEdit1, Qt::Key_Return);
    EXPECT_EQ(box.RichEdit1->toPlainText(), text);

    // Cleared first, so that the final comparison cannot succeed on text left from before.
    QApplication::clipboard()->clear();
    QTest::keyClick(box.RichEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.RichEdit1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
}

TEST(AboutBox, LongLinesWrapAndTheVerticalBarIsAlwaysThere)
{
    TAboutBox box;
    EXPECT_EQ(box.RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(box.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // A line far wider than the window still scrolls nothing sideways.
    box.RichEdit1->append(QString(400, u'x') + " " + QString(30, u'w').repeated(10));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // A hidden bar can still have a range to scroll, so the policy alone is not enough; a maximum
    // of 0 shows that the long words were broken to fit.
    EXPECT_EQ(box.RichEdit1->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(box.RichEdit1->verticalScrollBar()->isVisible());
}

TEST(AboutBox, TextIsShownAsPlainText)
{
    TAboutBox box;
    const QString text = box.RichEdit1->toPlainText();
    // Empty lines count among the 55, as split keeps empty parts.
    EXPECT_EQ(text.split(u'\n').size(), 55);
    EXPECT_TRUE(text.startsWith("About Box & Little Helper.\n"));
    EXPECT_TRUE(text.endsWith("\n\nLicence: GNU GPL version 3 or later (GPL-3.0-or-later)."));
    // The braces must appear literally, as in a MicroDVD line.
    EXPECT_TRUE(text.contains("{23}{57}"));
    EXPECT_FALSE(box.RichEdit1->acceptRichText());
}

TEST(AboutBox, ShowsModallyAndReopensWithTheSameTextAndScrollPosition)
{
    TAboutBox box;
    // The bar belongs to the text view and outlives both showings, since closing the box hides it
    // without destroying it.
    QScrollBar* bar = box.RichEdit1->verticalScrollBar();
    QString firstText;
    // -1 is no position the bar can have, so the checks after the showing fail if the lambda did
    // not run.
    int firstPosition = -1;

    showModally(box, [&] {
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        // Without a range, half of the maximum would be 0, and a kept position could not be told
        // from a reset one.
        EXPECT_GT(bar->maximum(), 0) << "the text should be longer than the window";
        bar->setValue(bar->maximum() / 2);
        firstText = box.RichEdit1->toPlainText();
        firstPosition = bar->value();
    });
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_GT(firstPosition, 0);

    QString secondText;
    int secondPosition = -1;
    // The second showing sets no position itself, so the value read is the one left by the first.
    showModally(box, [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        secondText = box.RichEdit1->toPlainText();
        secondPosition = bar->value();
    });
    EXPECT_EQ(secondText, firstText);
    EXPECT_EQ(secondPosition, firstPosition);
}

TEST(AboutBox, HasItsOwnIconDifferentFromTheProgramIcon)
{
    TAboutBox box;
    // Both icons are drawn at the same size so that their pixels can be compared. The null checks
    // matter because a picture that failed to load would also count as different.
    const QImage about = box.windowIcon().pixmap(32, 32).toImage();
    const QImage program = QIcon(":/icons/cuemender.png").pixmap(32, 32).toImage();
    ASSERT_FALSE(about.isNull());
    ASSERT_FALSE(program.isNull());
    EXPECT_NE(about, program);
}

}  // namespace
