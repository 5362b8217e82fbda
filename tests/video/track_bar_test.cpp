// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/track_bar.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(TrackBar, ProgramWritesClampAndRaiseOnlyOnARealChange)
{
    toolkit::TrackBar bar;
    bar.setRange(0, 10);
    std::vector<int> seen;
    // The handler reads the position back, so the list also proves that the new value is in place
    // when it is called.
    bar.OnChange = [&] { seen.push_back(bar.Position()); };

    bar.SetPosition(5);
    bar.SetPosition(5);   // same: nothing
    bar.SetPosition(-3);  // clamped to 0
    bar.SetPosition(0);
    bar.SetPosition(99);  // clamped to 10
    EXPECT_EQ(seen, (std::vector<int>{5, 0, 10}));

    seen.clear();
    bar.SetMax(4);  // clamps the position: a change
    bar.SetMax(100);
    // Were this not ignored, the position 4 would be clamped again and Max would no longer be 100.
    bar.SetMax(-1);  // below the minimum: ignored
    EXPECT_EQ(seen, (std::vector<int>{4}));
    EXPECT_EQ(bar.Max(), 100);
}

TEST(TrackBar, AnErrorInTheHandlerUnwindsToTheWriter)
{
    toolkit::TrackBar bar;
    bar.setRange(0, 10);
    // The position is stored before the handler runs and is not rolled back, so after the throw
    // the bar already stands at 3.
    bar.OnChange = [] { throw std::runtime_error("No MCI device open"); };
    EXPECT_THROW(bar.SetPosition(3), std::runtime_error);
    EXPECT_EQ(bar.Position(), 3);
}

TEST(TrackBar, KeysMoveItLikeAClassicTrackBar)
{
    toolkit::TrackBar bar;
    bar.setRange(0, 100);
    bar.SetPosition(50);
    int changes = 0;
    bar.OnChange = [&] { ++changes; };
    // The keys run in sequence from 50, each starting where the last one ended. Arrows move by 1
    // and page keys by 2, with Down and PageDown going forward.
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Right, 51}, {Qt::Key_Down, 52},     {Qt::Key_Left, 51},
                                            {Qt::Key_Up, 50},    {Qt::Key_PageDown, 52}, {Qt::Key_PageUp, 50},
                                            {Qt::Key_End, 100},  {Qt::Key_Home, 0}};
    for (auto [key, position] : keys) {
        QTest::keyClick(&bar, key);
        EXPECT_EQ(bar.Position(), position) << key;
    }
    EXPECT_EQ(changes, 8);
}

TEST(TrackBar, TicksStayFewOnALongVideo)
{
    toolkit::TrackBar bar;
    bar.resize(662, 41);
    bar.SetMax(200000);
    // In whole numbers 662 / 3 is 220 ticks, so they must be at least 909 positions apart, about 3
    // px.
    EXPECT_GE(bar.tickInterval(), 200000 / (662 / 3));
    bar.SetMax(100);
    EXPECT_EQ(bar.tickInterval(), 1);
}
