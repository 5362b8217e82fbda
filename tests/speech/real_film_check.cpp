// SPDX-License-Identifier: GPL-3.0-or-later
#include "real_film_check.h"

#include "resync/frame_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cuemender::test {

SpeechTrack DetectFilmSpeech(const RealFilm& film)
{
    VoiceActivityDetector detector;
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at < film.samples.size(); at += kBlock) {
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
        score.bias += signedError;
        score.worst = std::max(score.worst, error);
        score.within += error <= kLineTolerance;
        score.near += error <= kHumanLineTolerance;
    }
    if (score.lines > 0)
        score.bias /= static_cast<double>(score.lines);
    return score;
}

}  // namespace cuemender::test
