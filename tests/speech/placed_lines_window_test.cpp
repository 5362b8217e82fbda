// SPDX-License-Identifier: GPL-3.0-or-later
// After Tools > Suggest Sync Points, the sound strip shows where the suggestion places every line,
// within 2 frames of its speech; a conversion or opening a video takes them away.
#include "window_fixture.h"

#include "app/features/sound_strip_feature.h"
#include "media/media_player.h"
#include "speech_fixture.h"
#include "video/sound_strip.h"

#include <QAction>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace cuemender;

namespace {

class PlacedLinesWindow : public WindowTest {
protected:
    const IntervalIndex& Placed() { return form->Feature<SoundStripFeature>()->Strip().PlacedLines(); }
    void Suggest()
    {
        form->SuggestSyncPoints1->trigger();
        Settle();
    }
    void Press(Qt::Key key)
    {
        QTest::keyClick(form.get(), key);
        Settle();
    }
};

TEST_F(PlacedLinesWindow, ShowsWhereTheSuggestionPlacesEveryLineUntilTheLinesChange)
{
    const test::SpeechFilm film = test::MakeSpeechFilm();
    std::string text;
    for (size_t i = 0; i < film.spoken.size(); ++i)
        text += "{" + std::to_string(std::lround((film.spoken[i].start + 3) * 23.976)) + "}{" +
                std::to_string(std::lround((film.spoken[i].end + 3) * 23.976)) + "}Line " + std::to_string(i + 1) +
                "\r\n";
    const std::string sub = WriteFile("film.sub", text);
    OpenSubtitle(sub);
    OpenVideo(film.path);
    EXPECT_EQ(Placed().Size(), 0u);
    Suggest();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    ASSERT_EQ(Placed().Size(), film.spoken.size());
    const double late = form->VideoPlayer->FirstFrameSeconds();  // the pictures start a little after the sound
    for (const IntervalIndex::Interval& line : Placed().ByStart()) {
        const test::Spoken& truth = film.spoken.at(static_cast<size_t>(line.id));
        EXPECT_LE(std::abs(line.start - form->VideoPlayer->FrameAtTime(truth.start - late)), 2) << "line " << line.id;
    }

    // Taken: the lines now lie where they were placed, and the bars go.
    Press(Qt::Key_Return);
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Press(Qt::Key_Return);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(Placed().Size(), 0u);

    // Suggested again on the converted lines: placed where they now are, until the video opens again.
    Suggest();
    ASSERT_EQ(Placed().Size(), film.spoken.size());
    for (const IntervalIndex::Interval& line : Placed().ByStart()) {
        if (line.id == form->FirstPointLine) {
            EXPECT_LE(std::abs(line.start - form->FirstPointFrame), 1);  // the point's line, at its frame
        }
    }
    OpenVideo(film.path);
    EXPECT_EQ(Placed().Size(), 0u);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
