// SPDX-License-Identifier: GPL-3.0-or-later
// The suggestion on films of real speech with cuts: each side re-timed through points of its own,
// and nothing proposed where no map can be trusted.

#include "real_film_check.h"
#include "real_speech_film.h"

#include "speech/sync_suggestion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cuemender {
namespace {

using test::RealFilmRecipe;

RealFilmRecipe ReadEnglish(uint32_t seed, double bedBelow)
{
    RealFilmRecipe recipe;
    recipe.seed = seed, recipe.gapLeast = 0.5, recipe.gapMost = 5, recipe.bedBelow = bedBelow;
    return recipe;
}

TEST(CutRepair, ReTimesEverySideOfACut)
{
    struct Case {
        const char* name;
        RealFilmRecipe recipe;
        const char* said;  // in the message
    };
    // Sparse read speech, a music bed 14 dB under it, 45 s missing at 4:00.
    RealFilmRecipe missing = ReadEnglish(3, 14);
    missing.length = 420, missing.cut = 45, missing.cutAt = 240.0 / 420, missing.subtitleRate = 23.976,
    missing.shift = 12;
    RealFilmRecipe added = ReadEnglish(2, 15);
    added.length = 480, added.cut = -34, added.cutAt = 0.5, added.shift = -20;
    const Case cases[] = {
        {"45 s missing at 4:00, 23.976 fps", missing, "45 s missing near 0:04:0"},
        {"34 s added", added, "34 s added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::RealFilm film = test::MakeRealFilm(c.recipe);
        const SyncSuggestion suggestion =
            SuggestSyncPoints(film.subtitle, test::DetectFilmSpeech(film), test::RealFilmFrames(film.duration));
        const std::string message = DescribeRepair(suggestion);
        EXPECT_FALSE(suggestion.found);
        ASSERT_TRUE(suggestion.repaired) << message;
        ASSERT_EQ(suggestion.cuts.size(), 1u) << message;
        EXPECT_NEAR(suggestion.cuts[0].seconds, film.cuts[0].first, 5) << message;
        ASSERT_TRUE(suggestion.cuts[0].missingSeconds);
        EXPECT_NEAR(*suggestion.cuts[0].missingSeconds, film.cuts[0].second, 0.5);
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        ASSERT_EQ(suggestion.sides.size(), 2u);
        EXPECT_EQ(suggestion.points.size(), 4u);
        const test::ProposalScore score = test::ScoreProposal(film, suggestion.points);
        EXPECT_EQ(score.wrongPoints, 0u);
        EXPECT_GE(100 * score.within3, 95 * score.lines) << score.within3 << " of " << score.lines;
    }
}

TEST(CutRepair, NoPointOnALineOfTheOtherSideOfAnAddedStretch)
{
    // 62 s missing, then 27 s added: under the map of the lines after the added stretch, the last
    // lines before it land inside it, and one of them lay on its speech by chance.
    RealFilmRecipe recipe = ReadEnglish(1420, 15);
    recipe.length = 720, recipe.cut = 62, recipe.cutAt = 0.25, recipe.cut2 = -27, recipe.cut2At = 0.65,
    recipe.shift = 26;
    const test::RealFilm film = test::MakeRealFilm(recipe);
    const SyncSuggestion suggestion =
        SuggestSyncPoints(film.subtitle, test::DetectFilmSpeech(film), test::RealFilmFrames(film.duration));
    const test::ProposalScore score = test::ScoreProposal(film, suggestion.points);
    EXPECT_FALSE(suggestion.points.empty()) << DescribeRepair(suggestion);
    EXPECT_EQ(score.wrongPoints, 0u) << DescribeRepair(suggestion);
}

TEST(CutRepair, NoPointNextToACutTheFramesPlaceSecondsOff)
{
    struct Case {
        const char* name;
        RealFilmRecipe recipe;
    };
    auto dense = [](uint32_t seed, double bedBelow) {
        RealFilmRecipe recipe = ReadEnglish(seed, bedBelow);
        recipe.language = "cs", recipe.gapLeast = 0.2, recipe.gapMost = 1.5;
        return recipe;
    };
    // The frames put each cut 6-11 s off, and a line of the other side (or of the stretch missing
    // from the video) lay on speech there under this side's map, got the point, and was 15-47 s off.
    RealFilmRecipe added = ReadEnglish(1504, 15);
    added.length = 480, added.cut = -15, added.cutAt = 0.3, added.shift = 39.2;
    RealFilmRecipe missing = dense(1510, 15);
    missing.length = 480, missing.cut = 38, missing.cutAt = 0.5, missing.shift = -37;
    RealFilmRecipe addedDense = dense(1420, 10);
    addedDense.length = 480, addedDense.cut = -47, addedDense.cutAt = 0.3, addedDense.shift = 26;
    const Case cases[] = {
        {"en sparse, 15 s added", added},
        {"cs dense, 38 s missing", missing},
        {"cs dense, 47 s added", addedDense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::RealFilm film = test::MakeRealFilm(c.recipe);
        const SyncSuggestion suggestion =
            SuggestSyncPoints(film.subtitle, test::DetectFilmSpeech(film), test::RealFilmFrames(film.duration));
        EXPECT_FALSE(suggestion.points.empty()) << DescribeRepair(suggestion);
        EXPECT_EQ(test::ScoreProposal(film, suggestion.points).wrongPoints, 0u) << DescribeRepair(suggestion);
    }
}

TEST(CutRepair, NoPointOnALineMissingThatOverlapsALineAfterTheCut)
{
    struct Case {
        const char* name;
        RealFilmRecipe recipe;
    };
    // Two cuts, the first a stretch missing that the frames place 2-3 s late. Under the map before
    // it, the first line missing lay on a rise after the cut: on what is left of a line cut in two,
    // or on speech just before the first line after the cut, lines the map after it puts there.
    RealFilmRecipe sparse = ReadEnglish(1508, 15);
    sparse.length = 720, sparse.cut = 78, sparse.cutAt = 0.25, sparse.cut2 = -26, sparse.cut2At = 0.68,
    sparse.subtitleRate = 29.97, sparse.shift = -11.6;
    RealFilmRecipe dense = ReadEnglish(1406, 15);
    dense.language = "cs", dense.gapLeast = 0.2, dense.gapMost = 1.5;
    dense.length = 720, dense.cut = 63, dense.cutAt = 0.25, dense.cut2 = 75, dense.cut2At = 0.68,
    dense.subtitleRate = 29.97, dense.shift = -36.2;
    const Case cases[] = {
        {"en sparse, 78 s missing, 26 s added", sparse},
        {"cs dense, 63 s and 75 s missing", dense},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::RealFilm film = test::MakeRealFilm(c.recipe);
        const SyncSuggestion suggestion =
            SuggestSyncPoints(film.subtitle, test::DetectFilmSpeech(film), test::RealFilmFrames(film.duration));
        const test::ProposalScore score = test::ScoreProposal(film, suggestion.points);
        EXPECT_GE(score.points, 4u) << DescribeRepair(suggestion);
        EXPECT_EQ(score.wrongPoints, 0u) << DescribeRepair(suggestion);
    }
}

TEST(CutRepair, AStretchMissingNearTheStartIsNoWholeFit)
{
    // 49 s missing after the first ten lines: the single map of the lines after the cut laid four
    // of those ten on speech by chance, and the stray starts made it look timed by hand, so that it
    // was trusted by how the lines cover the speech, its first point 49 s off.
    RealFilmRecipe recipe = ReadEnglish(1520, 15);
    recipe.cut = 49, recipe.cutAt = 0.3, recipe.subtitleRate = 29.97, recipe.shift = -44;
    const test::RealFilm film = test::MakeRealFilm(recipe);
    const SyncSuggestion suggestion =
        SuggestSyncPoints(film.subtitle, test::DetectFilmSpeech(film), test::RealFilmFrames(film.duration));
    EXPECT_FALSE(suggestion.found) << DescribeSuggestion(suggestion);
    const std::vector<SuggestedPoint> proposed =
        suggestion.found ? std::vector<SuggestedPoint>{suggestion.first, suggestion.last} : suggestion.points;
    EXPECT_EQ(test::ScoreProposal(film, proposed).wrongPoints, 0u) << DescribeRepair(suggestion);
}

TEST(CutRepair, ProposesNothingWithoutATrustedMap)
{
    struct Case {
        const char* name;
        RealFilmRecipe recipe;
    };
    RealFilmRecipe other = ReadEnglish(31, 15);
    other.subtitleOf = 32;
    RealFilmRecipe music = ReadEnglish(33, 15);
    music.length = 180, music.musicOnly = true;
    // The same 95 s over and over, with a cut: the lines lie as well a loop away.
    RealFilmRecipe loop = ReadEnglish(1, 15);
    loop.length = 400, loop.loop = 95, loop.cut = 30, loop.cutAt = 0.5;
    RealFilmRecipe loopWhole = loop;
    loopWhole.seed = 2, loopWhole.cut = 0;
    // Here the side found to repeat is split once more with its neighbour, and that split finds
    // nothing repeating in its own lines.
    RealFilmRecipe loopSplitAgain = loop;
    loopSplitAgain.seed = 1619, loopSplitAgain.subtitleRate = 30, loopSplitAgain.shift = -41.3;
    // Here the map of the lines after the cut lays the first lines where nothing is spoken, and a
    // map of their own lays them on their speech heard again among the other lines.
    RealFilmRecipe loopFirstLinesAmongOthers = loop;
    loopFirstLinesAmongOthers.seed = 1722, loopFirstLinesAmongOthers.subtitleRate = 25;
    loopFirstLinesAmongOthers.shift = 30.6;
    const Case cases[] = {
        {"another film's subtitle", other},
        {"music alone", music},
        {"a repeated loop with a cut", loop},
        {"a repeated loop with a cut, split again", loopSplitAgain},
        {"a repeated loop with a cut, its first lines heard again among the others", loopFirstLinesAmongOthers},
        {"a repeated loop", loopWhole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::RealFilm film = test::MakeRealFilm(c.recipe);
        const SyncSuggestion suggestion =
            SuggestSyncPoints(film.subtitle, test::DetectFilmSpeech(film), test::RealFilmFrames(film.duration));
        EXPECT_FALSE(suggestion.found) << DescribeRepair(suggestion);
        EXPECT_TRUE(suggestion.points.empty()) << DescribeRepair(suggestion);
        EXPECT_FALSE(suggestion.repaired);
    }
}

}  // namespace
}  // namespace cuemender
