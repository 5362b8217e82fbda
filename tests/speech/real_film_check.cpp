// SPDX-License-Identifier: GPL-3.0-or-later
#include "real_film_check.h"

#include "resync/frame_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <vector>

namespace cuemender::test {

// Feeds a film's sound to the speech detector and scores suggestions against the frames its lines
// are spoken on. Both scorers round a true start down to a frame and compare it with the line's
// subtitle start sent through a map: one map for the whole film in ScoreSuggestion, one chosen for
// each line in ScoreProposal.
SpeechTrack DetectFilmSpeech(const RealFilm& film)
{
    VoiceActivityDetector detector;
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at < film.samples.size(); at += kBlock) {
        // The last block is cut to the samples left.
        const size_t count = std::min(kBlock, film.samples.size() - at);
        detector.Feed(static_cast<double>(at) / kSpeechSampleRate,
                      std::span<const float>(film.samples.data() + at, count));
    }
    return detector.Finish();
}

FilmScore ScoreSuggestion(const RealFilm& film, const SyncSuggestion& suggestion)
{
    FilmScore score;
    score.found = suggestion.found;
    score.lines = film.spoken.size();
    if (!suggestion.found)
        return score;
    const FrameMap map = MakeFrameMap(suggestion.first.frame, suggestion.last.frame,
                                      film.subtitleStart.at(static_cast<size_t>(suggestion.first.line)),
                                      film.subtitleStart.at(static_cast<size_t>(suggestion.last.line)));
    for (const RealLine& line : film.spoken) {
        const int32_t truth = static_cast<int32_t>(std::floor(line.start * kRealFilmRate));
        const int signedError = MapFrame(map, film.subtitleStart.at(static_cast<size_t>(line.line))) - truth;
        const int error = std::abs(signedError);
        // Signed, so early and late lines cancel out in the mean; `worst` takes the size alone.
        score.bias += signedError;
        score.worst = std::max(score.worst, error);
        score.within += error <= kLineTolerance;
        score.near += error <= kHumanLineTolerance;
    }
    if (score.lines > 0)
        score.bias /= static_cast<double>(score.lines);
    return score;
}

ProposalScore ScoreProposal(const RealFilm& film, std::span<const SuggestedPoint> points)
{
    ProposalScore score;
    score.lines = film.spoken.size();
    score.points = points.size();
    std::map<int32_t, int32_t> truth;  // line: the frame its speech starts on
    for (const RealLine& line : film.spoken)
        truth[line.line] = static_cast<int32_t>(std::floor(line.start * kRealFilmRate));
    for (const SuggestedPoint& point : points) {
        const auto found = truth.find(point.line);
        // A line not spoken in the video has no truth and counts as wrong before `found` is read.
        // 3 frames off still passes, 4 does not.
        score.wrongPoints += found == truth.end() || std::abs(point.frame - found->second) > 3;
    }
    // One point defines no map: the within counts stay 0, while wrongPoints is already set.
    if (points.size() < 2)
        return score;
    std::vector<SuggestedPoint> sorted(points.begin(), points.end());
    auto start = [&](const SuggestedPoint& p) { return film.subtitleStart.at(static_cast<size_t>(p.line)); };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const SuggestedPoint& a, const SuggestedPoint& b) { return start(a) < start(b); });
    for (const RealLine& line : film.spoken) {
        const int32_t s = film.subtitleStart.at(static_cast<size_t>(line.line));
        size_t k = 0;
        // Stops at the last point at or before `s`, but no later than the last pair. With points
        // at 100, 200, 300 and 400, a line at 50 gets k = 0, at 250 k = 1, at 450 k = 2.
        while (k + 2 < sorted.size() && start(sorted[k + 1]) <= s)
            ++k;
        // Stays this large when no map can be made, so the line falls outside both tolerances and
        // shows in `worst`.
        int error = 1 << 20;
        try {
            const FrameMap map =
                MakeFrameMap(sorted[k].frame, sorted[k + 1].frame, start(sorted[k]), start(sorted[k + 1]));
            error = std::abs(MapFrame(map, s) - truth[line.line]);
        } catch (const std::exception&) {
            // Two points that define no map: every line of theirs is off.
        }
        score.worst = std::max(score.worst, error);
        score.within2 += error <= 2;
        score.within3 += error <= 3;
    }
    return score;
}

}  // namespace cuemender::test
