// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"
#include "video/sound_strip.h"
#include "app/features/sound_strip_feature.h"

#include "media/media_player.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "toolkit/track_bar.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

using MainWindow = WindowTest;

// Compares the window, shown but with nothing opened, with literal values, so a change to the
// design has to be repeated here.
TEST_F(MainWindow, StartsWithTheDesignedControlsAndTexts)
{
    ShowSound(false);  // the design's layout, as the strip switched off gives it back
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->windowTitle(), "Cuemender 0.1alpha");
    EXPECT_EQ(form->centralWidget()->size(), QSize(662, 581));

    // Geometry is relative to the parent widget, so FirstSubFrame and LastSubFrame both expect
    // (24, 16) although their group boxes start at x 8 and x 332.
    struct Expect {
        QWidget* w;
        QRect geometry;
        bool enabled;
    };
    // The rows stack down the 581 pixels of the central widget: the video box ends at 272 + 249 =
    // 521, the track bar starts at 524 and the status bar ends at 562 + 19 = 581.
    const Expect controls[] = {
        {form->FirstPoint, {8, 0, 322, 65}, true},      {form->LastPoint, {332, 0, 322, 65}, false},
        {form->FirstSubFrame, {24, 16, 121, 21}, true}, {form->FirstWantFrame, {176, 16, 121, 21}, true},
        {form->LastSubFrame, {24, 16, 121, 21}, false}, {form->LastWantFrame, {176, 16, 121, 21}, false},
        {form->FirstSubtitle, {24, 40, 273, 18}, true}, {form->LastSubtitle, {24, 40, 273, 18}, false},
        {form->SubtitleFile, {8, 72, 646, 201}, true},  {form->SubtitleEdit, {2, 24, 642, 175}, false},
        {form->VideoFile, {8, 272, 646, 249}, true},    {form->VideoTrackBar, {0, 524, 662, 41}, false},
        {form->StatusBar1, {0, 562, 662, 19}, true},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.w->geometry(), c.geometry) << c.w->metaObject()->className();
        EXPECT_EQ(c.w->isEnabled(), c.enabled) << c.w->metaObject()->className();
    }
    EXPECT_EQ(form->FirstSubFrame->text(), "SubFileFrame");
    EXPECT_EQ(form->FirstWantFrame->text(), "WantedFrame");
    EXPECT_EQ(form->LastSubFrame->text(), "SubFileFrame");
    EXPECT_EQ(form->LastWantFrame->text(), "WantedFrame");
    EXPECT_EQ(form->FirstSubtitle->text(), "First Subtitle Line");
    EXPECT_EQ(form->LastSubtitle->text(), "Last Subtitle Line");
    EXPECT_TRUE(form->FirstSubFrame->isReadOnly());
    EXPECT_TRUE(form->FirstWantFrame->isReadOnly());
    EXPECT_FALSE(form->LastSubFrame->isReadOnly());
    EXPECT_FALSE(form->LastWantFrame->isReadOnly());
    // This needs the window shown first: isVisible() is false for every child of a hidden window.
    EXPECT_FALSE(form->FlatPanel->isVisible());
    EXPECT_EQ(form->VideoTrackBar->minimum(), 0);
    EXPECT_EQ(form->VideoTrackBar->Max(), 10);
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty());
    EXPECT_EQ(form->SubtitleEdit->LineCount(), 0);
    EXPECT_EQ(form->CurrentLine, 0);
    EXPECT_TRUE(form->SubtitleFileName.isEmpty());
    EXPECT_TRUE(form->VideoPlayer->FileName().isEmpty());
    // Tests the Tab bit alone, which StrongFocus and WheelFocus contain too, so such a policy on
    // one of the four edits fails here.
    for (auto* edit : {form->FirstSubFrame, form->FirstWantFrame, form->LastSubFrame, form->LastWantFrame})
        EXPECT_FALSE(edit->focusPolicy() & Qt::TabFocus);

    // The File and Help menus hold exactly their items, each with its standard key, Save greyed
    // while nothing is open; the menus added since sit between them.
    QStringList top;
    for (QAction* action : form->MainMenu->actions())
        top << action->text();
    EXPECT_EQ(top.first(), "&File");
    EXPECT_EQ(top.last(), "&Help");
    EXPECT_EQ(top.mid(1, 3), QStringList({"&Edit", "&View", "&Tools"}));
    QStringList menu;
    for (QMenu* part : {form->File1, form->Help1}) {
        menu << part->title();
        for (QAction* item : part->actions()) {
            // An item without a shortcut leaves a trailing space, as in "&About ". A separator
            // would add an entry of just a space, so the comparison below also shows that these
            // two menus have none.
            menu << item->text() + " " + item->shortcut().toString();
            EXPECT_EQ(item->isEnabled(), item != form->Save1 && item != form->Saveas1);  // nothing open to save
        }
    }
    EXPECT_EQ(menu, QStringList({"&File", "Open S&ubtitle Ctrl+O", "Open &Video Ctrl+Shift+O", "Open &Recent ",
                                 "&Save Ctrl+S", "Save &as... Ctrl+Shift+S", "&Exit Ctrl+Q", "&Help",
                                 "&Keyboard and Workflow... F1", "&About "}));
}

TEST_F(MainWindow, GrowsByItsAnchorsAndNeverShrinksBelowItsDesignSize)
{
    ShowSound(false);  // the design's layout, as the strip switched off gives it back
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QSize design = form->size();
    EXPECT_EQ(form->minimumSize(), design);

    form->resize(design + QSize(100, 50));
    QCoreApplication::processEvents();
    // Of the added 100 x 50 the first point takes nothing, the last point moves right from 332 to
    // 432, the subtitle box only widens, and the video box grows both ways, from 646 x 249 to 746
    // x 299. The two bars widen and move down by 50.
    EXPECT_EQ(form->FirstPoint->geometry(), QRect(8, 0, 322, 65));
    EXPECT_EQ(form->LastPoint->geometry(), QRect(432, 0, 322, 65));
    EXPECT_EQ(form->SubtitleFile->geometry(), QRect(8, 72, 746, 201));
    EXPECT_EQ(form->SubtitleEdit->geometry(), QRect(2, 24, 742, 175));
    EXPECT_EQ(form->VideoFile->geometry(), QRect(8, 272, 746, 299));
    EXPECT_EQ(form->VideoTrackBar->geometry(), QRect(0, 574, 762, 41));
    EXPECT_EQ(form->StatusBar1->geometry(), QRect(0, 612, 762, 19));
}

TEST_F(MainWindow, ClosingWithoutAVideoEndsQuietly)
{
    form->show();
    // close() returns false when the close event is ignored, so this shows that closing is not
    // refused.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, TheSoundStripTakesItsRoomFromTheVideoBoxAndGivesItBack)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect design(8, 272, 646, 249);
    // The pointer is taken once and used in both rounds, also after ShowSound(false), so switching
    // the strip off must hide it and not delete it.
    QWidget* strip = &form->Feature<cuemender::SoundStripFeature>()->Strip();
    for (const QSize grow : {QSize(0, 0), QSize(100, 50)}) {
        // Counted from the minimum size, not the current one, so the rounds do not add up.
        form->resize(form->minimumSize() + grow);
        ShowSound(true);
        const QRect box = form->VideoFile->geometry();
        EXPECT_EQ(box.top(), design.top());
        EXPECT_EQ(box.width(), design.width() + grow.width());
        EXPECT_TRUE(strip->isVisible());
        // Under the video box and above the position bar, the whole width of the window.
        EXPECT_EQ(strip->geometry(), QRect(0, box.bottom() + 1 + cuemender::SoundStripFeature::kGap,
                                           form->centralWidget()->width(), cuemender::SoundStrip::kHeight));
        EXPECT_LE(strip->geometry().bottom(), form->VideoTrackBar->geometry().top());
        // QRect::bottom() is the last row inside, hence the + 1. Box, gap and strip together must
        // end where the box alone does: at 272 + 249 = 521 in the first round and at 571 in the
        // second, so the track bar below need not move.
        EXPECT_EQ(box.bottom() + 1 + cuemender::SoundStripFeature::kGap + cuemender::SoundStrip::kHeight,
                  design.bottom() + 1 + grow.height());

        ShowSound(false);
        EXPECT_FALSE(strip->isVisible());
        EXPECT_EQ(form->VideoFile->geometry(), QRect(design.topLeft(), design.size() + grow));
    }
    EXPECT_EQ(strip->focusPolicy(), Qt::NoFocus);
}
