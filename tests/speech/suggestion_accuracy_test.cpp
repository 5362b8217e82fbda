// SPDX-License-Identifier: GPL-3.0-or-later
// The suggested sync points on films with speech at known times: both points, and every line of
// the file converted through them, must land within 2 frames of where the speech really is.

#include "speech_fixture.h"

#include "resync/frame_map.h"
#include "speech/speech_frames.h"
#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace cuemender {
namespace {

// Plays a synthetic film's audio through the voice detector, writes subtitle lines for the same
// sentences at another rate and shift, and asks for sync points from the two. The known sentence
// times then judge the answer twice: once at the two proposed points, and once for each start and
// end mapped through them. A second test gives the same kind of lines to a film of music, where no
// fit may be reported. Speech tracks are cached by path, so timings that share a film share its
// track.
constexpr int kTolerance = 2;  // frames

// The film's speech as the window will get it: blocks of samples with their start times.
const SpeechTrack& FilmSpeech(const std::string& path)
{
    // References into a std::map stay valid when more tracks are added, so a caller may keep the
    // returned one.
    static std::map<std::string, SpeechTrack> tracks;
    auto found = tracks.find(path);
    if (found != tracks.end())
        return found->second;
    const std::vector<int16_t> samples = test::DecodeSpeechAudio(path);
    VoiceActivityDetector detector;
    constexpr size_t kBlock = 4608;
    std::vector<float> block;
    for (size_t at = 0; at < samples.size(); at += kBlock) {
        block.clear();
        // The last block is cut at the end of the samples and may be shorter.
        for (size_t i = at; i < std::min(samples.size(), at + kBlock); ++i)
            block.push_back(static_cast<float>(samples[i]) / 32768.0f);
        // The start time comes from the sample index, so no rounding error builds up from block to
        // block.
        detector.Feed(static_cast<double>(at) / kSpeechSampleRate, std::span<const float>(block));
    }
    return tracks.emplace(path, detector.Finish()).first->second;
}

// A subtitle timed for the same speech at another rate and shift: frame = round((t + shift) * rate).
struct Timing {
    const char* name;
    test::SpeechFilm (*film)();
    double rate;
    // Seconds added to the speech times before they become frames: speech at 10 s with shift 3 and
    // rate 23.976 gives 13 * 23.976 = 311.688, so frame 312.
    double shift;
    bool rateLine;  // begins with "{1}{1}<rate>" and a stray line
};

std::vector<std::string> SubtitleFor(const test::SpeechFilm& film, const Timing& timing)
{
    std::vector<std::string> lines;
    if (timing.rateLine) {
        lines.push_back("{1}{1}" + std::to_string(timing.rate));
        // The frames are huge but still fit in int32_t. The line belongs to no sentence, so it
        // must not become a point or disturb the fit.
        lines.push_back("{2000000000}{2000000100}a stray line far past the end");
    }
    int n = 0;
    for (const test::Spoken& s : film.spoken) {
        const auto start = std::lround((s.start + timing.shift) * timing.rate);
        const auto end = std::lround((s.end + timing.shift) * timing.rate);
        lines.push_back("{" + std::to_string(start) + "}{" + std::to_string(end) + "}Line " + std::to_string(++n) +
                        "|second row");
    }
    return lines;
}

// Rounds down, giving the frame on screen at that moment, whereas the subtitle's own frames are
// rounded to the nearest.
int32_t TrueFrame(double seconds)
{
    return static_cast<int32_t>(std::floor(seconds * test::kFilmRate));
}

// Index in film.spoken of a document line.
size_t Sentence(const Timing& timing, int32_t line)
{
    // Skips the rate line and the stray line. If either were proposed as a point, the negative
    // result would wrap to a huge index and film.spoken.at() would throw.
    return static_cast<size_t>(line - (timing.rateLine ? 2 : 0));
}

TEST(SuggestSyncPoints, ProposesPointsWithinTwoFramesOfTheSpeech)
{
    const Timing timings[] = {
        {"23.976 on 25 fps, +3 s", test::MakeSpeechFilm, 23.976, 3, true},
        {"1:1, -7 s", test::MakeSpeechFilm, 25, -7, false},
        {"29.97 on 25 fps, +1.5 s", test::MakeSpeechFilm, 29.97, 1.5, false},
        {"23.976, +3 s, over music", test::MakeSpeechOverMusicFilm, 23.976, 3, false},
    };
    std::printf("%-26s %8s %8s %10s %10s %9s %8s\n", "subtitle", "first", "last", "max line", "mean line", "explained",
                "offset");
    for (const Timing& timing : timings) {
        SCOPED_TRACE(timing.name);
        const test::SpeechFilm film = timing.film();
        const SpeechTrack& speech = FilmSpeech(film.path);
        const std::vector<double> frames = test::FilmFrameTimes(film.duration);
        const std::vector<std::string> lines = SubtitleFor(film, timing);
        const SyncSuggestion suggestion = SuggestSyncPoints(lines, speech, frames);
        ASSERT_TRUE(suggestion.found) << DescribeSuggestion(suggestion);
        ASSERT_TRUE(suggestion.rates);
        // For the first timing this is about 25 / 23.976 = 1.0427. The tolerance is so tight that
        // a merely close scale fails.
        EXPECT_NEAR(suggestion.rates->Scale(), test::kFilmRate / timing.rate, 1e-9);
        // The offset undoes the shift, hence the opposite sign.
        EXPECT_NEAR(suggestion.offsetSeconds, -timing.shift, 0.05);

        const SuggestedPoint points[] = {suggestion.first, suggestion.last};
        int pointError[2] = {};
        for (int p = 0; p < 2; ++p) {
            const test::Spoken& truth = film.spoken.at(Sentence(timing, points[p].line));
            pointError[p] = points[p].frame - TrueFrame(truth.start);
            EXPECT_LE(std::abs(pointError[p]), kTolerance) << "point " << p + 1;
        }
        // The points must lie far apart, one in each outer third, because a small error at close
        // points would grow along the line through them.
        EXPECT_LT(Sentence(timing, suggestion.first.line), film.spoken.size() / 3);
        EXPECT_GT(Sentence(timing, suggestion.last.line), film.spoken.size() * 2 / 3);

        // Converted as the window converts, through the two points.
        auto startFrame = [&](int32_t line) {
            return static_cast<int32_t>(
                std::lround((film.spoken.at(Sentence(timing, line)).start + timing.shift) * timing.rate));
        };
        const FrameMap map = MakeFrameMap(suggestion.first.frame, suggestion.last.frame,
                                          startFrame(suggestion.first.line), startFrame(suggestion.last.line));
        int worst = 0;
        double sum = 0;
        for (const test::Spoken& s : film.spoken) {
            for (double t : {s.start, s.end}) {
                const auto frame = static_cast<int32_t>(std::lround((t + timing.shift) * timing.rate));
                const int error = MapFrame(map, frame) - TrueFrame(t);
                worst = std::max(worst, std::abs(error));
                sum += std::abs(error);
            }
        }
        EXPECT_LE(worst, kTolerance);
        // The mean is over two errors per sentence, its start and its end.
        std::printf("%-26s %+8d %+8d %10d %10.2f %8.0f%% %+8.3f\n", timing.name, pointError[0], pointError[1], worst,
                    sum / (2.0 * static_cast<double>(film.spoken.size())), suggestion.explained * 100,
                    suggestion.offsetSeconds);
    }
}

TEST(SuggestSyncPoints, FindsNoFitInMusicWithoutSpeech)
{
    const test::SpeechFilm speechFilm = test::MakeSpeechFilm();
    const test::SpeechFilm music = test::MakeMusicFilm();
    // These lines would fit the speech film exactly, so only the lack of speech in the music can
    // prevent a fit.
    const std::vector<std::string> lines = SubtitleFor(speechFilm, {"1:1", test::MakeSpeechFilm, 25, 0, false});
    const SyncSuggestion suggestion =
        SuggestSyncPoints(lines, FilmSpeech(music.path), test::FilmFrameTimes(music.duration));
    EXPECT_FALSE(suggestion.found);
    // Searching backwards from position 0 can match only there, so this checks how the message
    // begins.
    EXPECT_EQ(DescribeSuggestion(suggestion).rfind("No fit found that can be trusted", 0), 0u);
}

}  // namespace
}  // namespace cuemender
