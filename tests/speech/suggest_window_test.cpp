// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Suggest Sync Points in the window: the proposed points, then ENTER, ENTER, Yes, give a
// file within 2 frames of where the speech really is; sound without speech proposes nothing.
#include "window_fixture.h"

#include "app/features/points_feature.h"
#include "media/media_player.h"
#include "speech_fixture.h"
#include "tests/media/video_fixtures.h"
#include "subtitle/microdvd.h"
#include "toolkit/edit.h"
#include "toolkit/subtitle_view.h"

#include <QAction>
#include <QGroupBox>
#include <QStatusBar>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace cuemender;

namespace {

constexpr int kTolerance = 2;  // frames

// The film's sentences timed at `rate` and shifted by `shift` seconds, one line each.
std::string SubtitleFor(const test::SpeechFilm& film, double rate, double shift)
{
    std::string text;
    int n = 0;
    for (const test::Spoken& s : film.spoken)
        text += "{" + std::to_string(std::lround((s.start + shift) * rate)) + "}{" +
                std::to_string(std::lround((s.end + shift) * rate)) + "}Line " + std::to_string(++n) + "\r\n";
    return text;
}

// The film's sentences at 25 fps for a version with 30 s more after the first `kept`: that
// stretch is missing from the film. Line i starts and ends early[i % early.size()] s early.
std::string SubtitleWithACut(const test::SpeechFilm& film, size_t kept, const std::vector<double>& early)
{
    std::string text;
    for (size_t i = 0; i < film.spoken.size(); ++i) {
        const double shift = (i < kept ? 0.0 : 30.0) - early[i % early.size()];
        text += "{" + std::to_string(std::lround((film.spoken[i].start + shift) * 25)) + "}{" +
                std::to_string(std::lround((film.spoken[i].end + shift) * 25)) + "}Line " + std::to_string(i + 1) +
                "\r\n";
    }
    return text;
}

class SuggestWindow : public WindowTest {
protected:
    // The frame on screen when the sound is `seconds` in (the film's sound starts at frame 0's
    // time, its pictures a little later).
    int32_t TrueFrame(double seconds) const
    {
        return form->VideoPlayer->FrameAtTime(seconds - (form->VideoPlayer->FirstFrameSeconds() - soundStart));
    }
    double soundStart = 0;

    void Press(Qt::Key key)
    {
        QTest::keyClick(form.get(), key);
        Settle();
    }
    void Suggest()
    {
        form->SuggestSyncPoints1->trigger();
        Settle();
    }
};

TEST_F(SuggestWindow, SuggestedPointsConvertWithinTwoFramesOfTheSpeech)
{
    const test::SpeechFilm film = test::MakeSpeechFilm();
    const std::string sub = WriteFile("film.sub", SubtitleFor(film, 23.976, 3));
    EXPECT_EQ(form->SuggestSyncPoints1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_FALSE(form->SuggestSyncPoints1->isEnabled());
    OpenSubtitle(sub);
    EXPECT_FALSE(form->SuggestSyncPoints1->isEnabled());  // no video yet
    OpenVideo(film.path);
    ASSERT_TRUE(form->SuggestSyncPoints1->isEnabled());

    // Started from the last point: the suggestion makes the first one active again.
    Press(Qt::Key_Return);
    ASSERT_FALSE(form->FirstPoint->isEnabled());
    Suggest();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Found frame rate 23.976 to 25 fps")) << messages[0].toStdString();
    EXPECT_TRUE(form->FirstPoint->isEnabled());
    EXPECT_EQ(form->CurrentLine, form->FirstPointLine);
    EXPECT_EQ(form->FirstWantFrame->text().toInt(), form->FirstPointFrame);
    EXPECT_EQ(form->VideoPlayer->Position(), form->FirstPointFrame);
    const test::Spoken& first = film.spoken.at(static_cast<size_t>(form->FirstPointLine));
    EXPECT_LE(std::abs(form->FirstPointFrame - TrueFrame(first.start)), kTolerance);

    // A second run reads nothing again and proposes the same.
    const int32_t lastLine = form->LastPointLine, lastFrame = form->LastPointFrame;
    Suggest();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_EQ(form->LastPointLine, lastLine);

    Press(Qt::Key_Return);
    EXPECT_EQ(form->VideoPlayer->Position(), lastFrame);
    EXPECT_EQ(form->LastWantFrame->text().toInt(), lastFrame);
    confirmAnswers.push_back(toolkit::Answer::Yes);
    Press(Qt::Key_Return);
    form->Save1->trigger();
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();

    const std::string saved = ReadFile(sub);
    size_t at = 0;
    int worst = 0;
    for (const test::Spoken& truth : film.spoken) {
        const size_t end = saved.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const SubtitleLineParts parts = SplitSubtitleLine(std::string_view(saved).substr(at, end - at));
        worst = std::max({worst, std::abs(ParseFrameNumber(parts.start) - TrueFrame(truth.start)),
                          std::abs(ParseFrameNumber(parts.end) - TrueFrame(truth.end))});
        at = end + 2;
    }
    EXPECT_LE(worst, kTolerance);
    const test::Spoken& last = film.spoken.at(static_cast<size_t>(lastLine));
    std::printf("lines %zu, first point %+d, last point %+d, worst converted line %d frames\n", film.spoken.size(),
                form->FirstPointFrame - TrueFrame(first.start), lastFrame - TrueFrame(last.start), worst);
}

TEST_F(SuggestWindow, FilmWhoseClockStartsLateProposesTheSameFrames)
{
    // As in a cut from a broadcast, both streams start 2 s into the file's clock: sound and
    // frames must still line up.
    const test::SpeechFilm film = test::MakeSpeechFilm();
    const std::string late = (dir / "late.mkv").string();
    ASSERT_EQ(
        std::system(("ffmpeg -v error -y -i '" + film.path + "' -c copy -output_ts_offset 2 '" + late + "'").c_str()),
        0);
    OpenSubtitle(WriteFile("film.sub", SubtitleFor(film, 25, -7)));
    OpenVideo(late);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    ASSERT_GT(form->VideoPlayer->FirstFrameSeconds(), 1.9);
    soundStart = 2;
    Suggest();
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_TRUE(messages[0].startsWith("Found same frame rate, offset ")) << messages[0].toStdString();
    EXPECT_NEAR(messages[0].section(u' ', 5, 5).toDouble(), 7, 0.05) << messages[0].toStdString();
    const test::Spoken& first = film.spoken.at(static_cast<size_t>(form->FirstPointLine));
    const test::Spoken& last = film.spoken.at(static_cast<size_t>(form->LastPointLine));
    EXPECT_LE(std::abs(form->FirstPointFrame - TrueFrame(first.start)), kTolerance);
    EXPECT_LE(std::abs(form->LastPointFrame - TrueFrame(last.start)), kTolerance);
}

TEST_F(SuggestWindow, NeedsASubtitleAndAVideoWithSound)
{
    OpenVideo(test::MakeVideoFixture(test::VideoKind::Mpeg4Avi, 40, {.width = 160, .height = 120}));
    OpenSubtitle(WriteFile("a.sub", "{1}{2}a\r\n"));
    EXPECT_FALSE(form->SuggestSyncPoints1->isEnabled());  // a silent video
    OpenVideo(test::MakeVideoFixture(test::VideoKind::Mpeg4Avi, 40, {.width = 160, .height = 120, .sound = true}));
    EXPECT_TRUE(form->SuggestSyncPoints1->isEnabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SuggestWindow, ACutIsNamedAndEachSideGetsItsPoints)
{
    // The subtitle was made for a version with 30 s more after its 30th sentence: that stretch
    // is missing from this video.
    const test::SpeechFilm film = test::MakeSpeechFilm();
    const size_t kept = 30;
    OpenSubtitle(WriteFile("film.sub", SubtitleWithACut(film, kept, {0})));
    OpenVideo(film.path);
    Suggest();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].indexOf("30 s missing"), -1) << messages[0].toStdString();
    // The outer points are stored as ENTER stores them, each on the frame where its line's speech
    // begins in this video; one lies before the cut and one after it.
    const test::Spoken& first = film.spoken.at(static_cast<size_t>(form->FirstPointLine));
    const test::Spoken& last = film.spoken.at(static_cast<size_t>(form->LastPointLine));
    EXPECT_LT(form->FirstPointLine, static_cast<int>(kept));
    EXPECT_GE(form->LastPointLine, static_cast<int>(kept));
    EXPECT_LE(std::abs(form->FirstPointFrame - TrueFrame(first.start)), kTolerance);
    EXPECT_LE(std::abs(form->LastPointFrame - TrueFrame(last.start)), kTolerance);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SuggestWindow, EnterShowsEachPointOfACutInTurn)
{
    const test::SpeechFilm film = test::MakeSpeechFilm();
    OpenSubtitle(WriteFile("film.sub", SubtitleWithACut(film, 30, {0})));
    OpenVideo(film.path);
    Suggest();
    const auto added = [&] {
        const auto points = form->Feature<PointsFeature>()->Added().Points();
        return std::vector<LinePoint>(points.begin(), points.end());
    };
    const std::vector<LinePoint> between = added();
    ASSERT_FALSE(between.empty()) << messages.at(0).toStdString();
    const LinePoint last{form->LastPointLine, form->LastPointFrame};
    const auto expectShown = [&](const LinePoint& point, const char* status) {
        EXPECT_FALSE(form->FirstPoint->isEnabled());
        EXPECT_EQ(form->CurrentLine, point.line);
        EXPECT_EQ(form->VideoPlayer->Position(), point.videoFrame);
        EXPECT_EQ(form->LastWantFrame->text().toInt(), point.videoFrame);
        EXPECT_TRUE(form->StatusBar1->currentMessage().startsWith(status))
            << form->StatusBar1->currentMessage().toStdString();
    };

    // ENTER on the first point shows the first point between; ESC there returns to the first
    // point with the last one as it was proposed, and ENTER walks again.
    Press(Qt::Key_Return);
    expectShown(between[0], "Suggested point 2 of ");
    Press(Qt::Key_Escape);
    EXPECT_TRUE(form->FirstPoint->isEnabled());
    EXPECT_EQ(LinePoint(form->LastPointLine, form->LastPointFrame), last);
    Press(Qt::Key_Return);
    expectShown(between[0], "Suggested point 2 of ");

    // ENTER keeps the frame shown: here a step later than proposed.
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    EXPECT_EQ(added().front(), LinePoint(between[0].line, between[0].videoFrame + 1));
    for (size_t i = 1; i < between.size(); ++i) {
        expectShown(between[i], "Suggested point ");
        Press(Qt::Key_Return);
    }
    expectShown(last, "Suggested point ");

    // A point between gone to again by its mark and moved: ENTER keeps it and shows the last
    // point again (converting there would leave out the points after it).
    form->Feature<PointsFeature>()->GoTo(added().front());
    Press(Qt::Key_Right);
    Press(Qt::Key_Return);
    EXPECT_EQ(added().front(), LinePoint(between[0].line, between[0].videoFrame + 2));
    expectShown(last, "Suggested point ");

    confirmAnswers.push_back(toolkit::Answer::Yes);
    Press(Qt::Key_Return);
    ASSERT_TRUE(errors.empty()) << errors.front().toStdString();
    ASSERT_EQ(confirmDetailsShown.size(), 1u);
    EXPECT_TRUE(confirmDetailsShown[0].startsWith(QString::number(between.size() + 2) + " sync points"))
        << confirmDetailsShown[0].toStdString();
    const auto startOf = [&](int32_t line) {
        return ParseFrameNumber(SplitSubtitleLine(form->SubtitleEdit->Document().lines.at(line)).start);
    };
    EXPECT_EQ(startOf(between[0].line), between[0].videoFrame + 2);
    EXPECT_EQ(startOf(last.line), last.videoFrame);
    EXPECT_TRUE(form->StatusBar1->currentMessage().isEmpty());
}

TEST_F(SuggestWindow, ACutWithoutTrustedSidesIsShownWhereItMayBegin)
{
    // The same cut, but the lines start a little early and scatter around the speech, as people
    // time them: the sides are not trusted on their own, so no point is proposed and the video
    // shows where the cut may lie, as a click on the position bar would.
    const test::SpeechFilm film = test::MakeSpeechFilm();
    const size_t kept = 30;
    OpenSubtitle(WriteFile("film.sub", SubtitleWithACut(film, kept, {0.25, 0.1, -0.05})));
    OpenVideo(film.path);
    Suggest();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].indexOf("missing from the video, about 30 s"), -1) << messages[0].toStdString();
    EXPECT_EQ(form->FirstPointFrame, 0);
    EXPECT_EQ(form->LastPointFrame, 0);
    const int32_t shown = form->VideoPlayer->Position();
    EXPECT_GE(shown, TrueFrame(film.spoken[kept - 1].start)) << messages[0].toStdString();
    EXPECT_LE(shown, TrueFrame(film.spoken[kept].start) + kTolerance) << messages[0].toStdString();
    EXPECT_EQ(form->FirstWantFrame->text(), QString::number(shown));  // the wanted frame follows
    EXPECT_TRUE(errors.empty());
}

TEST_F(SuggestWindow, MusicWithoutSpeechProposesNothing)
{
    const test::SpeechFilm music = test::MakeMusicFilm();
    OpenSubtitle(WriteFile("film.sub", SubtitleFor(test::MakeSpeechFilm(), 25, 0)));
    OpenVideo(music.path);
    ASSERT_TRUE(form->SuggestSyncPoints1->isEnabled());
    Suggest();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("No fit found that can be trusted")) << messages[0].toStdString();
    EXPECT_EQ(form->FirstPointLine, 0);
    EXPECT_EQ(form->FirstPointFrame, 0);
    EXPECT_EQ(form->LastPointLine, 0);
    EXPECT_EQ(form->LastPointFrame, 0);
    EXPECT_EQ(form->VideoPlayer->Position(), 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
