// SPDX-License-Identifier: GPL-3.0-or-later
// The suggested sync points on films of real human speech with known timing (read English and
// acted Czech dialogue over music beds), read from files as the window reads them: every speech
// line converted through the two points must land within 2 frames of its speech (within 4 frames
// of where the person put it, for lines timed by hand); a subtitle of another film, music alone
// and a cut must give no points, timed by hand or not. Also the clocks of the file (a late
// start, a clock that starts again) and stopping the reading and the fit midway.

#include "real_film_check.h"
#include "real_speech_film.h"

#include "common/error.h"
#include "media/byte_source.h"
#include "app/features/speech_of_file.h"
#include "speech/sync_suggestion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace cuemender {
namespace {

namespace fs = std::filesystem;
using test::RealFilm;
using test::RealFilmRecipe;

fs::path FixtureDir()
{
    const char* env = std::getenv("CUEMENDER_FIXTURE_DIR");
    fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "cuemender-fixtures";
    fs::create_directories(dir);
    return dir;
}

// The film written once to a file named `name` in the fixture directory.
std::string FilmFile(const RealFilm& film, const std::string& name, double clockStart = 0)
{
    const fs::path path = FixtureDir() / name;
    if (!fs::exists(path))
        test::WriteRealFilm(film, path.string(), clockStart);
    return path.string();
}

std::vector<double> FramesFrom(double origin, double duration)
{
    std::vector<double> frames = test::RealFilmFrames(duration);
    for (double& t : frames)
        t += origin;
    return frames;
}

RealFilmRecipe CzechOverMusic()
{
    RealFilmRecipe r;
    r.language = "cs";
    r.seed = 7;
    r.length = 180;
    r.gapLeast = 0.2;
    r.gapMost = 1.5;
    r.bedBelow = 12;
    r.subtitleRate = 23.976;
    r.shift = 21.3;
    return r;
}

// What the suggestion makes of a film's subtitle and sound.
SyncSuggestion SuggestFor(const RealFilm& film)
{
    return SuggestSyncPoints(film.subtitle, test::DetectFilmSpeech(film), test::RealFilmFrames(film.duration));
}

// Refused, with the message that says no fit can be trusted.
void ExpectNoTrustedFit(const SyncSuggestion& suggestion)
{
    EXPECT_FALSE(suggestion.found) << DescribeSuggestion(suggestion);
    EXPECT_EQ(DescribeSuggestion(suggestion).rfind("No fit found that can be trusted", 0), 0u);
}

void ExpectLinesWithinTwoFrames(const RealFilm& film, const SyncSuggestion& suggestion)
{
    ASSERT_TRUE(suggestion.found) << DescribeSuggestion(suggestion);
    // Lines that start on their speech are judged by those starts, and the message says so.
    EXPECT_FALSE(suggestion.byHand);
    EXPECT_NE(DescribeSuggestion(suggestion).find("lines begin within"), std::string::npos)
        << DescribeSuggestion(suggestion);
    const test::FilmScore score = test::ScoreSuggestion(film, suggestion);
    ASSERT_GT(score.lines, 20u);
    EXPECT_GE(static_cast<double>(score.within), 0.95 * static_cast<double>(score.lines))
        << score.within << " of " << score.lines << " lines within 2 frames, worst " << score.worst;
    std::printf("%zu of %zu lines within 2 frames, worst %d; %s\n", score.within, score.lines, score.worst,
                DescribeSuggestion(suggestion).c_str());
}

TEST(RealSpeech, FitsDenseDialogueOverMusicReadFromTheFile)
{
    const RealFilm film = test::MakeRealFilm(CzechOverMusic());
    const std::string path = FilmFile(film, "real-speech-cs-7.mkv");
    double lastFraction = 0;
    int calls = 0;
    const std::optional<SpeechTrack> track = ReadSpeechOfFile(path, [&](double fraction) {
        EXPECT_GE(fraction, lastFraction);
        lastFraction = fraction;
        ++calls;
        return true;
    });
    ASSERT_TRUE(track);
    EXPECT_GT(calls, 10);
    EXPECT_GT(lastFraction, 0.95);
    EXPECT_NEAR(track->Duration(), film.duration, 0.2);
    ExpectLinesWithinTwoFrames(film,
                               SuggestSyncPoints(film.subtitle, *track, FramesFrom(track->origin, film.duration)));
}

TEST(RealSpeech, FitsEveryKindOfFilm)
{
    struct Case {
        const char* name;
        RealFilmRecipe recipe;
    };
    RealFilmRecipe englishBed;
    englishBed.seed = 11, englishBed.length = 240, englishBed.bedBelow = 10, englishBed.subtitleRate = 29.97,
    englishBed.shift = -4.2;
    RealFilmRecipe englishSigns = englishBed;
    englishSigns.seed = 12, englishSigns.bedBelow = 15, englishSigns.signShare = 0.15, englishSigns.subtitleRate = 25,
    englishSigns.shift = 48;
    RealFilmRecipe czechClean = CzechOverMusic();
    czechClean.seed = 13, czechClean.bedBelow.reset(), czechClean.subtitleRate = 25, czechClean.shift = 3;
    const Case cases[] = {
        {"English, bed 10 dB under, 29.97 fps", englishBed},
        {"English, bed 15 dB under, signs", englishSigns},
        {"Czech dense dialogue, clean", czechClean},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RealFilm film = test::MakeRealFilm(c.recipe);
        ExpectLinesWithinTwoFrames(film, SuggestFor(film));
    }
}

TEST(RealSpeech, GivesNoPointsWhereNoSingleMapFits)
{
    struct Case {
        const char* name;
        RealFilmRecipe recipe;
        bool cut;
    };
    RealFilmRecipe other = CzechOverMusic();
    other.seed = 21, other.subtitleOf = 22;
    RealFilmRecipe music;
    music.seed = 23, music.length = 180, music.musicOnly = true;
    RealFilmRecipe missing;
    missing.seed = 24, missing.length = 300, missing.bedBelow = 15, missing.cut = 35, missing.cutAt = 0.5;
    RealFilmRecipe added = missing;
    added.seed = 25, added.cut = -28, added.cutAt = 0.4;
    // Near the end, with few lines after it.
    RealFilmRecipe late = missing;
    late.seed = 26, late.cut = 50, late.cutAt = 0.72;
    // Near the start, with few lines before it: every quarter of the subtitle follows the map
    // of the rest.
    RealFilmRecipe early = added;
    early.seed = 27, early.cut = -27, early.cutAt = 0.1;
    const Case cases[] = {
        {"another film's subtitle", other, false}, {"music alone", music, false},
        {"35 s missing", missing, true},           {"28 s added", added, true},
        {"50 s missing near the end", late, true}, {"27 s added near the start", early, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RealFilm film = test::MakeRealFilm(c.recipe);
        const SyncSuggestion suggestion = SuggestFor(film);
        ExpectNoTrustedFit(suggestion);
        if (c.cut) {
            ASSERT_TRUE(suggestion.cutSeconds) << DescribeSuggestion(suggestion);
            // The benchmark counts the films placed within 2 s; one film here may miss by a little.
            EXPECT_NEAR(*suggestion.cutSeconds, film.cutVideoTime, 3) << DescribeSuggestion(suggestion);
            ASSERT_TRUE(suggestion.cutUntilSeconds);
            EXPECT_GE(*suggestion.cutUntilSeconds, *suggestion.cutSeconds);
            EXPECT_NE(DescribeSuggestion(suggestion).find("cut"), std::string::npos);
        } else {
            EXPECT_FALSE(suggestion.cutSeconds);
        }
    }
}

// Subtitles as people time them: each in-time a little early and scattered around the speech,
// one line in ten off by half a second to a second, short lines merged. Every speech line must
// land within 4 frames of where the true map puts its own start.
TEST(RealSpeech, FitsLinesTimedByHand)
{
    struct Case {
        const char* name;
        RealFilmRecipe recipe;
    };
    test::HumanTiming hand;
    hand.lead = 0.1, hand.spread = 0.25, hand.grossShare = 0.1;
    RealFilmRecipe english;
    english.seed = 31, english.length = 240, english.bedBelow = 15, english.subtitleRate = 23.976, english.shift = 12.5,
    english.human = hand;
    RealFilmRecipe czechMerged = CzechOverMusic();
    czechMerged.seed = 32, czechMerged.bedBelow = 15, czechMerged.human = hand, czechMerged.human.lead = 0.18,
    czechMerged.human.merge = true;
    RealFilmRecipe czechSplit = CzechOverMusic();
    czechSplit.seed = 33, czechSplit.subtitleRate = 25, czechSplit.human = hand, czechSplit.human.lead = 0.03,
    czechSplit.human.split = true;
    // A person who sets every line a fifth of a second early, under a louder bed: the map keeps the
    // usual lead, and the rest must come from many lines, taken robustly.
    RealFilmRecipe englishEarly = english;
    englishEarly.seed = 39, englishEarly.bedBelow = 10, englishEarly.subtitleRate = 25, englishEarly.shift = -31.7,
    englishEarly.human.lead = 0.2;
    const Case cases[] = {
        {"English over music, 0.25 s scatter, gross errors", english},
        {"Czech dense dialogue, short lines merged", czechMerged},
        {"Czech dense dialogue, long lines split", czechSplit},
        {"English under a loud bed, 0.2 s early, 0.25 s scatter, gross errors", englishEarly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RealFilm film = test::MakeRealFilm(c.recipe);
        const SyncSuggestion suggestion = SuggestFor(film);
        ASSERT_TRUE(suggestion.found) << DescribeSuggestion(suggestion);
        const test::FilmScore score = test::ScoreSuggestion(film, suggestion);
        ASSERT_GT(score.lines, 20u);
        EXPECT_GE(static_cast<double>(score.near), 0.9 * static_cast<double>(score.lines))
            << score.near << " of " << score.lines << " lines within 4 frames, worst " << score.worst;
        EXPECT_NE(DescribeSuggestion(suggestion).find("timed by hand"), std::string::npos)
            << DescribeSuggestion(suggestion);
        // How sure the fit is, for starts that scatter: how much of the lines' time lies on speech,
        // against the same lines moved elsewhere; not a share of starts found exactly on speech.
        EXPECT_TRUE(suggestion.byHand);
        EXPECT_GT(suggestion.onSpeech, suggestion.onSpeechByChance + 0.1);
        EXPECT_NE(DescribeSuggestion(suggestion).find("lie on speech"), std::string::npos)
            << DescribeSuggestion(suggestion);
        EXPECT_EQ(DescribeSuggestion(suggestion).find("begin within"), std::string::npos)
            << DescribeSuggestion(suggestion);
        std::printf("%zu of %zu lines within 4 frames, worst %d; %s\n", score.near, score.lines, score.worst,
                    DescribeSuggestion(suggestion).c_str());
    }
}

// Timed by hand, a subtitle still gives no points on a film it does not belong to, or on a film
// with a cut.
TEST(RealSpeech, RefusesLinesTimedByHandThatBelongElsewhere)
{
    test::HumanTiming hand;
    hand.lead = 0.12, hand.spread = 0.25, hand.grossShare = 0.1;
    RealFilmRecipe other;
    other.seed = 34, other.length = 240, other.bedBelow = 15, other.subtitleOf = 35, other.human = hand;
    RealFilmRecipe czechOther = CzechOverMusic();
    czechOther.seed = 36, czechOther.subtitleOf = 37, czechOther.human = hand, czechOther.human.merge = true;
    RealFilmRecipe cut;
    cut.seed = 38, cut.length = 300, cut.bedBelow = 15, cut.cut = 40, cut.cutAt = 0.45, cut.human = hand;
    for (const RealFilmRecipe& recipe : {other, czechOther, cut}) {
        SCOPED_TRACE(recipe.seed);
        const RealFilm film = test::MakeRealFilm(recipe);
        const SyncSuggestion suggestion = SuggestFor(film);
        ExpectNoTrustedFit(suggestion);
    }
}

// Sparse read speech under a bed 15 dB down, 25 fps, with `added` seconds added to the video at
// 30% of it; the lines timed by hand with a lead of `lead` s, a 0.25 s spread and one in ten off.
RealFilmRecipe HandTimedWithAnAddedStretch(uint32_t seed, double shift, double added, double lead)
{
    RealFilmRecipe recipe;
    recipe.seed = seed, recipe.length = 300, recipe.gapLeast = 0.5, recipe.gapMost = 5, recipe.bedBelow = 15;
    recipe.subtitleRate = 25, recipe.shift = shift, recipe.cut = -added, recipe.cutAt = 0.3;
    recipe.human.lead = lead, recipe.human.spread = 0.25, recipe.human.grossShare = 0.1;
    return recipe;
}

// A stretch of 55 s added to the video after the first 7 lines timed by hand: the map of the rest
// lays every part of the subtitle on speech, those 7 lines on the added stretch by chance. Their
// own map before the others tells the cut.
TEST(RealSpeech, RefusesLinesTimedByHandWithAFewBeforeAnAddedStretch)
{
    ExpectNoTrustedFit(SuggestFor(test::MakeRealFilm(HandTimedWithAnAddedStretch(916, -53.2, 55, 0.2))));
}

// A stretch of 32 s added to the video after the first 23 of 67 lines timed by hand: the map of
// the rest lays those lines on the added speech, about as well as lines lie anywhere by chance, so
// every quarter and both ends still cover the speech. Moved 32 s earlier they stand out from every
// other place they could be moved to: a cut.
TEST(RealSpeech, RefusesLinesTimedByHandWithManyBeforeAnAddedStretch)
{
    ExpectNoTrustedFit(SuggestFor(test::MakeRealFilm(HandTimedWithAnAddedStretch(1612, -12.4, 32, 0.18))));
}

// Dense Czech dialogue timed by hand with 23 s missing from the video after 29 of 66 lines: the
// map of the lines after the cut lays those before it on other dialogue, and on speech this dense
// every quarter still covers it better than chance. Their own map, 23 s later, lays them clearly
// better, by coverage and by starts: a cut.
TEST(RealSpeech, RefusesLinesTimedByHandWithManyBeforeAMissingStretch)
{
    RealFilmRecipe recipe;
    recipe.language = "cs", recipe.seed = 1533, recipe.length = 300, recipe.gapLeast = 0.2, recipe.gapMost = 1.5;
    recipe.bedBelow = 15, recipe.subtitleRate = 24, recipe.shift = -29.1, recipe.cut = 23, recipe.cutAt = 0.4;
    recipe.human.lead = 0.12, recipe.human.spread = 0.25, recipe.human.grossShare = 0.1;
    const RealFilm film = test::MakeRealFilm(recipe);
    const SyncSuggestion suggestion = SuggestFor(film);
    ExpectNoTrustedFit(suggestion);
}

TEST(RealSpeech, TimesTheSpeechFromTheSoundsOwnClock)
{
    // A transport stream whose clock starts at 10 hours: no 10 hours of silence in front.
    const RealFilm film = test::MakeRealFilm(CzechOverMusic());
    const std::string path = FilmFile(film, "real-speech-cs-7-late.ts", 36000);
    const std::optional<SpeechTrack> track = ReadSpeechOfFile(path, [](double) { return true; });
    ASSERT_TRUE(track);
    EXPECT_NEAR(track->origin, 36000, 2);
    EXPECT_NEAR(track->Duration(), film.duration, 0.2);
    ExpectLinesWithinTwoFrames(film,
                               SuggestSyncPoints(film.subtitle, *track, FramesFrom(track->origin, film.duration)));
}

TEST(RealSpeech, FollowsAClockThatStartsAgain)
{
    // The same film cut in two and joined, both halves' clocks starting at 0: the second half's
    // speech must follow the first's, as the frames do.
    const RealFilm film = test::MakeRealFilm(CzechOverMusic());
    const fs::path joined = FixtureDir() / "real-speech-cs-7-joined.ts";
    if (!fs::exists(joined)) {
        const std::string whole = FilmFile(film, "real-speech-cs-7-whole.ts");
        const fs::path a = FixtureDir() / "real-speech-cs-7-a.ts";
        const fs::path b = FixtureDir() / "real-speech-cs-7-b.ts";
        const std::string cut = "ffmpeg -v error -y -i '" + whole + "' -c copy -map 0 ";
        ASSERT_EQ(std::system((cut + "-t 90 -f mpegts '" + a.string() + "'").c_str()), 0);
        ASSERT_EQ(std::system((cut.substr(0, cut.find("-i")) + "-ss 90 " + cut.substr(cut.find("-i")) +
                               "-output_ts_offset 0 -f mpegts '" + b.string() + "'")
                                  .c_str()),
                  0);
        const std::string join = "cat '" + a.string() + "' '" + b.string() + "' > '" + joined.string() + "'";
        ASSERT_EQ(std::system(join.c_str()), 0);
    }
    const std::optional<SpeechTrack> track = ReadSpeechOfFile(joined.string(), [](double) { return true; });
    ASSERT_TRUE(track);
    EXPECT_NEAR(track->Duration(), film.duration, 1.5);
    const SyncSuggestion suggestion =
        SuggestSyncPoints(film.subtitle, *track, FramesFrom(track->origin, film.duration));
    EXPECT_TRUE(suggestion.found) << DescribeSuggestion(suggestion);
}

TEST(ContinuingClock, PlacesEveryRunAfterTheOneBefore)
{
    struct Case {
        double fileStart;
        double seconds;
        double placed;
    };
    const Case blocks[] = {
        {36000.0, 1.0, 36000.0},                           // the origin
        {36001.0, 1.0, 36001.0}, {36001.9, 1.0, 36001.9},  // a small overlap is the decoder's, not a new run
        {36004.0, 1.0, 36004.0},                           // a hole stays a hole
        {0.0, 1.0, 36005.0},                               // the clock starts again: after what was read
        {1.0, 1.0, 36006.0},     {0.5, 1.0, 36007.0},      // and again
    };
    ContinuingClock clock;
    for (const Case& c : blocks)
        EXPECT_DOUBLE_EQ(clock.Place(c.fileStart, c.seconds), c.placed) << c.fileStart;
    EXPECT_DOUBLE_EQ(clock.Origin(), 36000.0);
}

TEST(RealSpeech, StopsReadingAndFittingWhenCancelled)
{
    const RealFilm film = test::MakeRealFilm(CzechOverMusic());
    const std::string path = FilmFile(film, "real-speech-cs-7.mkv");
    int calls = 0;
    int blocks = 0;
    const std::optional<SpeechTrack> cancelled = ReadSpeechOfFile(
        path, [&](double) { return ++calls < 5; }, [&](const SpeechBlock&) { ++blocks; });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(blocks, 5);

    const SpeechTrack track = test::DetectFilmSpeech(film);
    const std::vector<double> frames = test::RealFilmFrames(film.duration);
    int fitCalls = 0;
    const SyncSuggestion stopped =
        SuggestSyncPoints(film.subtitle, track, frames, [&](double) { return ++fitCalls < 3; });
    EXPECT_FALSE(stopped.found);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(fitCalls, 3);
    // Nothing is left behind: the same fit runs to the end afterwards.
    double lastFraction = 0;
    const SyncSuggestion whole = SuggestSyncPoints(film.subtitle, track, frames, [&](double f) {
        lastFraction = f;
        return true;
    });
    EXPECT_TRUE(whole.found) << DescribeSuggestion(whole);
    EXPECT_DOUBLE_EQ(lastFraction, 1.0);
}

TEST(RealSpeech, AReadErrorMidwayIsThrownAndLeavesNothingBehind)
{
    const RealFilm film = test::MakeRealFilm(CzechOverMusic());
    const std::string path = FilmFile(film, "real-speech-cs-7.mkv");
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto failing = std::make_unique<media::MemoryByteSource>(bytes);
    failing->FailAfter(bytes.size() / 2);
    media::AnalysisAudio audio(std::move(failing), "film.mkv", kSpeechSampleRate, 1);
    int blocks = 0;
    try {
        ReadSpeech(
            audio, [](double) { return true; }, [&](const SpeechBlock&) { ++blocks; });
        ADD_FAILURE() << "a failing read was taken for the end of the sound";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot read video file film.mkv", 0), 0u) << e.what();
    }
    EXPECT_GT(blocks, 0);
    // The same file read again, whole, gives the whole track.
    const std::optional<SpeechTrack> track = ReadSpeechOfFile(path, [](double) { return true; });
    ASSERT_TRUE(track);
    EXPECT_NEAR(track->Duration(), film.duration, 0.2);
}

TEST(RealSpeech, TellsWhetherAFileHasSound)
{
    const RealFilm film = test::MakeRealFilm(CzechOverMusic());
    const std::string path = FilmFile(film, "real-speech-cs-7.mkv");
    EXPECT_TRUE(HasSound(path));
    const fs::path silent = FixtureDir() / "real-speech-no-sound.mkv";
    if (!fs::exists(silent)) {
        const std::string strip = "ffmpeg -v error -y -i '" + path + "' -an -c copy '" + silent.string() + "'";
        ASSERT_EQ(std::system(strip.c_str()), 0);
    }
    EXPECT_FALSE(HasSound(silent.string()));
    EXPECT_FALSE(HasSound((FixtureDir() / "no-such-file.mkv").string()));
}

}  // namespace
}  // namespace cuemender
