// SPDX-License-Identifier: GPL-3.0-or-later
// The speech as the sound strip shows it, on films of real voices over music beds: the detector's
// flags call much of the music alone speech; the strength against the sound's average keeps the
// music low and the speech high, so that a person sees where a line's speech begins.
#include "real_film_check.h"
#include "real_speech_film.h"

#include "speech/speech_strength.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace cuemender {
namespace {

using test::RealFilm;
using test::RealFilmRecipe;

// Means over the film's stretches of music alone (pauses of a second or more, less 0.3 s at each
// side) and over its speech.
struct Stretches {
    double music = 0;
    double speech = 0;
    double musicAtHalf = 0;  // share of the music's steps at 0.5 or more
};

template <class Value>
Stretches Measure(const RealFilm& film, size_t steps, Value value)
{
    Stretches out;
    double musicSteps = 0;
    double speechSteps = 0;
    const auto add = [&](double from, double to, bool speech) {
        for (auto i = static_cast<size_t>(from / kSpeechStep); i < static_cast<size_t>(to / kSpeechStep) && i < steps;
             ++i) {
            const double v = value(i);
            if (speech) {
                out.speech += v;
                ++speechSteps;
            } else {
                out.music += v;
                out.musicAtHalf += v >= 0.5;
                ++musicSteps;
            }
        }
    };
    double pauseFrom = 0;
    for (const test::RealLine& line : film.spoken) {
        if (line.start - pauseFrom >= 1.0)
            add(pauseFrom + 0.3, line.start - 0.3, false);
        add(line.start, line.end, true);
        pauseFrom = line.end;
    }
    out.music /= musicSteps;
    out.musicAtHalf /= musicSteps;
    out.speech /= speechSteps;
    return out;
}

struct Film {
    const char* name;
    const char* language;
    uint32_t seed;
    double gapLeast;
    double gapMost;
    double bedBelow;
};

TEST(SpeechStrength, MusicAloneStaysClearlyBelowSpeechOnRealVoices)
{
    const Film films[] = {
        {"en sparse, bed -25 dB", "en", 2, 0.5, 5, 25}, {"en sparse, bed -15 dB", "en", 2, 0.5, 5, 15},
        {"en sparse, bed -10 dB", "en", 1, 0.5, 5, 10}, {"en sparse, bed -10 dB", "en", 2, 0.5, 5, 10},
        {"cs sparse, bed -15 dB", "cs", 1, 0.5, 5, 15}, {"cs dense, bed -10 dB", "cs", 1, 0.2, 1.5, 10},
    };
    for (const Film& f : films) {
        RealFilmRecipe recipe;
        recipe.language = f.language;
        recipe.seed = f.seed;
        recipe.length = 180;
        recipe.gapLeast = f.gapLeast;
        recipe.gapMost = f.gapMost;
        recipe.bedBelow = f.bedBelow;
        const RealFilm film = test::MakeRealFilm(recipe);
        const SpeechTrack track = test::DetectFilmSpeech(film);
        const std::vector<float> strength = SpeechStrength(track);
        ASSERT_EQ(strength.size(), track.voiced.size());

        const Stretches flags = Measure(film, track.voiced.size(), [&](size_t i) { return double(track.voiced[i]); });
        const Stretches shown = Measure(film, strength.size(), [&](size_t i) { return double(strength[i]); });
        std::printf(
            "%s, seed %u: music alone %.2f (flags %.2f), speech %.2f (flags %.2f), music at half or more "
            "%.2f (flags %.2f)\n",
            f.name, f.seed, shown.music, flags.music, shown.speech, flags.speech, shown.musicAtHalf, flags.musicAtHalf);
        EXPECT_LE(shown.music, 0.25) << f.name << ", seed " << f.seed;
        EXPECT_GE(shown.speech, 0.5) << f.name << ", seed " << f.seed;
        EXPECT_GE(shown.speech, 3 * shown.music) << f.name << ", seed " << f.seed;
        EXPECT_LE(shown.musicAtHalf, 0.25) << f.name << ", seed " << f.seed;
    }
}

TEST(SpeechStrength, IsTheEvidenceAboveItsAverage)
{
    struct Case {
        std::vector<float> evidence;
        std::vector<float> strength;
    };
    const Case cases[] = {
        {{}, {}},
        {{0, 0, 1, 1}, {0, 0, 1, 1}},
        {{0.3f, 0.3f, 0.3f, 0.3f}, {0, 0, 0, 0}},  // all alike: nothing stands out
        {{1, 1}, {0, 0}},
        {{0, 0, 0, 0.8f}, {0, 0, 0, 0.75f}},  // average 0.2: 0.6 of the 0.8 left above it
    };
    for (const Case& c : cases) {
        const std::vector<float> strength = StrengthAgainstAverage(c.evidence);
        ASSERT_EQ(strength.size(), c.strength.size());
        for (size_t i = 0; i < strength.size(); ++i)
            EXPECT_NEAR(strength[i], c.strength[i], 1e-6);
    }
}

}  // namespace
}  // namespace cuemender
