// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/cut_search.h"

#include <algorithm>
#include <cmath>

namespace cuemender {

namespace {

constexpr size_t kFewestEachSide = 8;  // lines on either side of the cut
constexpr double kSideStrength = 5;    // agreement of either side with its map, above chance
constexpr double kLeastMove = 2;       // seconds between the two maps
constexpr double kSameScale = 2e-3;    // relative difference of the two maps' scales
constexpr double kBodyWeight = 0.25;   // of the speech under a line, against its start agreeing

// How well each line fits `map`: whether its speech starts where the map puts its start (what
// chance rarely gives), and a little for how much more speech than the sound's average it lies on.
std::vector<double> SpeechUnder(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map,
                                double average)
{
    const double chance = AgreementOf(lines, search, map).chance;
    std::vector<double> out;
    for (const LineRise& r : RisesUnder(lines, search, map, 1.0)) {
        const TimedLine& line = lines[r.line];
        const double body = search.Over(map.Time(line.start), map.Time(std::max(line.end, line.start + 1))) - average;
        out.push_back((Agrees(r) ? 1.0 : 0.0) - chance + kBodyWeight * body);
    }
    return out;
}

struct Split {
    double time = 0;
    double score = -1e300;
    size_t before = 0;  // lines taken by the first map: a prefix
    size_t after = 0;   // lines taken by the second: a suffix
};

// The cut time where the maps explain the most: line i counts under the first map when it ends
// before the cut there, else under the second when it starts after the cut there.
Split BestSplit(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& first,
                const TimeMap& second, double average)
{
    const std::vector<double> m1 = SpeechUnder(lines, search, first, average);
    const std::vector<double> m2 = SpeechUnder(lines, search, second, average);
    std::vector<double> candidates;
    for (const TimedLine& line : lines) {
        candidates.push_back(first.Time(line.end));
        candidates.push_back(second.Time(line.start));
    }
    std::sort(candidates.begin(), candidates.end());
    Split best;
    // The score is constant between neighbouring candidates: each stretch is tried once, at its
    // start, and the best stretch's middle is the guess.
    for (size_t c = 0; c + 1 < candidates.size(); ++c) {
        const double at = candidates[c];
        double score = 0;
        size_t before = 0, after = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (first.Time(lines[i].end) <= at) {
                score += m1[i];
                before = i + 1;
            } else if (second.Time(lines[i].start) >= at) {
                score += m2[i];
                after += 1;
            }
        }
        if (score > best.score + 1e-9) {
            best = {(at + candidates[c + 1]) / 2, score, before, after};
        }
    }
    return best;
}

}  // namespace

std::optional<CutGuess> FindCut(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                                const OnsetSearch& search, const TimeMap& map,
                                const std::function<bool(double)>& progress)
{
    if (lines.size() < 2 * kFewestEachSide)
        return std::nullopt;
    // The maps tried: the single one, and those of either half of the subtitle on its own.
    std::vector<TimeMap> maps{map};
    const size_t half = lines.size() / 2;
    for (const auto& [from, count] : {std::pair{size_t{0}, half}, std::pair{half, lines.size() - half}}) {
        const std::span<const TimedLine> some = lines.subspan(from, count);
        TimeMap fitted = map;
        fitted.fit = FitLinesToSpeech(some, frameEvidence, [&](double done) {
            return !progress || progress((static_cast<double>(from > 0) + done) / 2);
        });
        maps.push_back(RefineOnRises(some, search, fitted));
    }
    double average = 0;
    for (float e : frameEvidence)
        average += e;
    average /= static_cast<double>(std::max<size_t>(1, frameEvidence.size()));

    std::optional<CutGuess> best;
    double bestScore = 0;
    for (const TimeMap& first : maps) {
        for (const TimeMap& second : maps) {
            const double move = second.Time(0) - first.Time(0);
            if (std::abs(move) < kLeastMove || std::abs(first.fit.scale / second.fit.scale - 1) > kSameScale)
                continue;
            const Split split = BestSplit(lines, search, first, second, average);
            if (split.before < kFewestEachSide || split.after < kFewestEachSide)
                continue;
            const size_t afterFrom = lines.size() - split.after;
            if (AgreementOf(lines.first(split.before), search, first).Strength() < kSideStrength ||
                AgreementOf(lines.subspan(afterFrom), search, second).Strength() < kSideStrength)
                continue;
            if (!best || split.score > bestScore) {
                best = CutGuess{split.time, move};
                bestScore = split.score;
            }
        }
    }
    return best;
}

}  // namespace cuemender
