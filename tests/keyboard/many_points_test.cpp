// SPDX-License-Identifier: GPL-3.0-or-later
// Points beside the first and the last, by keys: added and removed on the current line, kept
// through a conversion, brought back by undo with the lines, marked on the sound strip.
#include "window_fixture.h"

#include "app/features/points_feature.h"
#include "app/features/sound_strip_feature.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"
#include "video/sound_strip.h"

#include <QAction>
#include <QGroupBox>
#include <QTest>

using ManyPointsByKeys = WindowTest;
using cuemender::LinePoint;

namespace {

// 1000 frames added to the video after line 3's start: the lines after it come 1000 frames later.
const std::string kCutFilm =
    "{1000}{1100}a\r\n{2000}{2100}b\r\n{3000}{3100}c\r\n{4000}{4100}d\r\n"
    "{5000}{5100}e\r\n{6000}{6100}f\r\n{8000}{8100}g\r\n";
const std::vector<std::string> kRetimed = {"{1000}{1100}a", "{2000}{2100}b", "{3000}{3100}c", "{5000}{5100}d",
                                           "{6000}{6100}e", "{7000}{7100}f", "{9000}{9100}g"};

void Key(TForm1& f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(&f, key, mods);
}

// Down from the first line to `line`, and the active point's wanted frame typed.
void GoTo(TForm1& f, int line, int frame)
{
    Key(f, Qt::Key_Home);
    for (int i = 0; i < line; ++i)
        Key(f, Qt::Key_Down);
    (f.FirstPoint->isEnabled() ? f.FirstWantFrame : f.LastWantFrame)->setText(QString::number(frame));
}

std::vector<LinePoint> Added(const TForm1& f)
{
    const auto points = f.Feature<cuemender::PointsFeature>()->Added().Points();
    return {points.begin(), points.end()};
}

}  // namespace

TEST_F(ManyPointsByKeys, AddConvertRemoveUndoAndRedo)
{
    OpenSubtitle(WriteFile("cut.sub", kCutFilm));
    EXPECT_EQ(form->AddSyncPoint1->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(form->RemoveSyncPoint1->shortcut(), QKeySequence("Ctrl+Shift+P"));

    GoTo(*form, 0, 1000);
    Key(*form, Qt::Key_Return);  // the first point
    GoTo(*form, 2, 3000);
    Key(*form, Qt::Key_P, Qt::ControlModifier);
    GoTo(*form, 3, 4999);
    Key(*form, Qt::Key_P, Qt::ControlModifier);
    GoTo(*form, 3, 5000);
    Key(*form, Qt::Key_P, Qt::ControlModifier);  // replaces the point on its line
    EXPECT_EQ(Added(*form), (std::vector<LinePoint>{{2, 3000}, {3, 5000}}));

    GoTo(*form, 5, 7000);
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Key(*form, Qt::Key_Return);  // the last point: converts through all four
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(form->SubtitleEdit->Document().lines, kRetimed);
    ASSERT_EQ(confirmDetailsShown.size(), 1u);
    EXPECT_EQ(confirmDetailsShown[0].toStdString(),
              "4 sync points, each segment through its own pair:\n"
              "Lines 1 to 3: video frames 1000 to 3000, speed x1.00000, offset +0 frames\n"
              "Lines 3 to 4: video frames 3000 to 5000, speed x2.00000, offset -3000 frames  <- speed differs "
              "from the others\n"
              "Lines 4 to 6: video frames 5000 to 7000, speed x1.00000, offset +1000 frames\n"
              "Warning: a segment whose speed differs from the others holds a bad point or a cut: check its "
              "points, or add one on each side of the cut.\n");
    EXPECT_EQ(Added(*form), (std::vector<LinePoint>{{2, 3000}, {3, 5000}}));  // kept

    GoTo(*form, 3, 0);
    Key(*form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Added(*form), (std::vector<LinePoint>{{2, 3000}}));
    Key(*form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);  // none left there
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].toStdString(),
              "No point was removed.\nLine 4 holds no added point. The first and last "
              "point are set with Enter.");

    // Undo brings back the lines and the points they were converted with; redo the points as left.
    Key(*form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->SubtitleEdit->Document().lines.at(3), "{4000}{4100}d");
    EXPECT_EQ(Added(*form), (std::vector<LinePoint>{{2, 3000}, {3, 5000}}));
    Key(*form, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->SubtitleEdit->Document().lines, kRetimed);
    EXPECT_EQ(Added(*form), (std::vector<LinePoint>{{2, 3000}}));

    // Another subtitle starts without them.
    choiceAnswers.push_back("&Discard");  // the conversion is not saved
    OpenSubtitle(WriteFile("other.sub", kCutFilm));
    EXPECT_TRUE(Added(*form).empty());
}

TEST_F(ManyPointsByKeys, TheListShowsEverySegmentAndRefusalsNameThePoints)
{
    OpenSubtitle(WriteFile("cut.sub", "{1}{1}25\r\n" + kCutFilm));
    auto* points = form->Feature<cuemender::PointsFeature>();
    GoTo(*form, 0, 10);
    Key(*form, Qt::Key_P, Qt::ControlModifier);  // never on the frame-rate line
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].toStdString().substr(0, 20), "No point was added.\n");
    GoTo(*form, 1, 1000);
    Key(*form, Qt::Key_Return);
    GoTo(*form, 4, 3000);  // before the added point on line 3 at 3000: refused on conversion
    Key(*form, Qt::Key_P, Qt::ControlModifier);
    GoTo(*form, 3, 3000);
    Key(*form, Qt::Key_P, Qt::ControlModifier);
    GoTo(*form, 7, 9000);
    Key(*form, Qt::Key_Escape);  // stores the last point
    EXPECT_EQ(points->ListRows(), (std::vector<std::vector<std::string>>{
                                      {"First", "2", "1000", "", ""},
                                      {"Added", "4", "3000", "", ""},
                                      {"Added", "5", "3000", "", ""},
                                      {"Last", "8", "9000", "", ""},
                                  }));
    EXPECT_EQ(points->ListNote(),
              "The point on line 5 is at video frame 3000, the same frame as the point on line "
              "4 (frame 3000): a later line's point must be at a later frame. Move or remove "
              "one of them.");
    Key(*form, Qt::Key_Return);  // the first point is active again: stored anew
    GoTo(*form, 7, 9000);
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Key(*form, Qt::Key_Return);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].toStdString().substr(0, 30), "The points are not in order.\nT");
    EXPECT_EQ(form->SubtitleEdit->Document().lines.at(4), "{4000}{4100}d");  // nothing converted

    GoTo(*form, 3, 2500);
    Key(*form, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(points->ListRows(), (std::vector<std::vector<std::string>>{
                                      {"First", "2", "1000", "x0.75000", "+250 frames"},
                                      {"Added", "4", "2500", "x0.50000 (differs)", "+1000 frames"},
                                      {"Added", "5", "3000", "x1.50000 (differs)", "-3000 frames"},
                                      {"Last", "8", "9000", "", ""},
                                  }));
    form->SyncPointList1->trigger();
    Settle();
}

TEST_F(ManyPointsByKeys, AClickOnAnAddedPointsMarkGoesToItsLine)
{
    OpenSubtitle(WriteFile("cut.sub", kCutFilm));
    GoTo(*form, 0, 100);
    Key(*form, Qt::Key_Return);
    GoTo(*form, 4, 40);
    Key(*form, Qt::Key_P, Qt::ControlModifier);
    Key(*form, Qt::Key_Home);
    cuemender::SoundStrip& strip = form->Feature<cuemender::SoundStripFeature>()->Strip();
    EXPECT_EQ(strip.MorePointMarks(), std::vector<int32_t>{40});
    const double x = strip.Timeline().XOf(strip.Timeline().Clock().TimeOf(40));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(static_cast<int>(x) + 6, 4));
    EXPECT_EQ(form->CurrentLine, 4);
    EXPECT_EQ(form->SubtitleEdit->SelStart(), form->SubtitleEdit->LineStart(4));
}
