// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/cut_search.h"

#include "speech/cut_place.h"
#include "speech/cut_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cuemender {

namespace {

bool Debugging()
{
    return std::getenv("CUEMENDER_SPEECH_DEBUG") != nullptr;
}

constexpr double kOneSidedShare = 0.4;  // of that side's lines agreeing, when the other has no map
constexpr double kLeastMove = 2;        // seconds between the two maps
constexpr double kSameScale = 2e-3;     // relative difference of the two maps' scales
constexpr double kBodyWeight = 0.25;    // of the speech under a line, against its start agreeing
// A line of the wrong side may agree by chance, so the lines place the cut only roughly: every
// split scoring within this of the best is as likely, and the frames decide between them.
constexpr double kSplitSlack = 0.5;
constexpr double kSameMove = 1;     // seconds: pairs of maps that tell the same cut
constexpr double kPairSlack = 2;    // of the score, for such pairs to count
constexpr double kPlaceMargin = 1;  // seconds searched for the cut around what the lines say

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
    // Where the cut may lie as far as the lines tell: every stretch scoring nearly as well.
    double from = 0;
    double to = 0;
};

// The cut time where the maps explain the most: line i counts under the first map when it ends
// before the cut there, else under the second when it starts after the cut there. `m1` and `m2`
// are the lines' SpeechUnder the two maps.
Split BestSplit(std::span<const TimedLine> lines, const TimeMap& first, const TimeMap& second,
                const std::vector<double>& m1, const std::vector<double>& m2)
{
    std::vector<double> candidates;
    for (const TimedLine& line : lines) {
        candidates.push_back(first.Time(line.end));
        candidates.push_back(second.Time(line.start));
    }
    std::sort(candidates.begin(), candidates.end());
    Split best;
    std::vector<double> scores;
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
        scores.push_back(score);
        if (score > best.score + 1e-9)
            best = {(at + candidates[c + 1]) / 2, score, before, after};
    }
    best.from = best.to = best.time;
    for (size_t c = 0; c < scores.size(); ++c) {
        if (scores[c] >= best.score - kSplitSlack) {
            best.from = std::min(best.from, candidates[c]);
            best.to = std::max(best.to, candidates[c + 1]);
        }
    }
    return best;
}

// The lines of either side that matter for placing the cut: one line more on each side than the
// split says, in case the split is off by one.
double From(std::span<const TimedLine> lines, const TimeMap& map, size_t before)
{
    return map.Time(lines[before >= 2 ? before - 2 : 0].end);
}

double To(std::span<const TimedLine> lines, const TimeMap& map, size_t firstAfter)
{
    return map.Time(lines[std::min(lines.size() - 1, firstAfter + 1)].start);
}

}  // namespace

std::optional<CutGuess> FindCut(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                                const OnsetSearch& search, const TimeMap& map, bool scaleKnown,
                                const std::function<bool(double)>& progress)
{
    if (lines.size() < kCutFewestFollowing + kCutFewestOther)
        return std::nullopt;
    // The maps tried: the single one, those of either half of the subtitle on its own, and the one
    // of the lines the single map leaves, at its scale.
    const std::optional<Turn> turn = FindTurn(lines, search, map);
    std::vector<TimeMap> maps{map};
    const size_t half = lines.size() / 2;
    for (const std::pair<size_t, size_t>& part : {std::pair{size_t{0}, half}, std::pair{half, lines.size() - half}}) {
        const size_t from = part.first;  // named apart: clang 14 lambdas cannot capture a binding
        const std::span<const TimedLine> some = lines.subspan(from, part.second);
        TimeMap fitted = map;
        if (scaleKnown) {
            fitted.fit = FitLinesAtScale(some, frameEvidence, map.fit.scale);
            if (progress && !progress((static_cast<double>(from > 0) + 0.5) / 2))
                throw FitCancelled{};
        } else {
            fitted.fit = FitLinesToSpeech(some, frameEvidence, [&](double done) {
                return !progress || progress((static_cast<double>(from > 0) + done) / 2);
            });
        }
        maps.push_back(RefineOnRises(some, search, fitted));
    }
    if (turn)
        maps.push_back(MapOfTheOtherSide(lines, frameEvidence, search, map, *turn));
    double average = 0;
    for (float e : frameEvidence)
        average += e;
    average /= static_cast<double>(std::max<size_t>(1, frameEvidence.size()));

    struct Candidate {
        const TimeMap* first;
        const TimeMap* second;
        Split split;
        double move;
    };
    std::vector<std::vector<double>> under;
    for (const TimeMap& m : maps)
        under.push_back(SpeechUnder(lines, search, m, average));
    std::vector<Candidate> candidates;
    for (size_t a = 0; a < maps.size(); ++a) {
        for (size_t b = 0; b < maps.size(); ++b) {
            const TimeMap& first = maps[a];
            const TimeMap& second = maps[b];
            const double move = second.Time(0) - first.Time(0);
            if (std::abs(move) < kLeastMove || std::abs(first.fit.scale / second.fit.scale - 1) > kSameScale)
                continue;
            const Split split = BestSplit(lines, first, second, under[a], under[b]);
            if (std::min(split.before, split.after) < kCutFewestOther ||
                std::max(split.before, split.after) < kCutFewestFollowing)
                continue;
            if (AgreementOf(lines.first(split.before), search, first).Strength() < kCutSideStrength ||
                AgreementOf(lines.subspan(lines.size() - split.after), search, second).Strength() < kCutSideStrength)
                continue;
            candidates.push_back({&first, &second, split, move});
        }
    }
    std::optional<CutGuess> best;
    if (!candidates.empty()) {
        const Candidate& top =
            *std::max_element(candidates.begin(), candidates.end(),
                              [](const Candidate& a, const Candidate& b) { return a.split.score < b.split.score; });
        // Maps a few milliseconds apart are the same map, but one agreeing line more or less moves
        // their splits: the frames decide over everything such pairs leave open.
        double from = top.split.from;
        double to = top.split.to;
        for (const Candidate& c : candidates) {
            if (std::abs(c.move - top.move) < kSameMove && c.split.score >= top.split.score - kPairSlack) {
                from = std::min(from, c.split.from);
                to = std::max(to, c.split.to);
            }
        }
        const CutPlace place =
            PlaceCut(lines, frameEvidence, *top.first, *top.second, from - kPlaceMargin, to + kPlaceMargin);
        best = CutGuess{};
        best->time = place.from;
        best->until = place.to;
        best->move = top.move;
        best->before = *top.first;
        best->after = *top.second;
        // How many lines more the two maps lay on speech than the single one, each side taken by
        // its own map.
        const std::span<const TimedLine> head = lines.first(top.split.before);
        const std::span<const TimedLine> tail = lines.last(top.split.after);
        best->gain = static_cast<double>(AgreementOf(head, search, *top.first).agreeing) +
                     static_cast<double>(AgreementOf(tail, search, *top.second).agreeing) -
                     static_cast<double>(AgreementOf(head, search, map).agreeing) -
                     static_cast<double>(AgreementOf(tail, search, map).agreeing);
        if (Debugging())
            std::fprintf(stderr,
                         "cut: first %.3f second %.3f split %.2f (%zu|%zu) from %.2f to %.2f: %.2f-%.2f, "
                         "gain %.0f lines\n",
                         top.first->Time(0), top.second->Time(0), top.split.time, top.split.before, top.split.after,
                         from, to, place.from, place.to, best->gain);
    }
    if (best || !turn)
        return best;
    // Without a map for the other side, only a side that clearly follows the single map tells a
    // cut: a map fitted to another film's lines can reach a few lines in a row by chance.
    if (AgreementOf(turn->Following(lines), search, map).Share() < kOneSidedShare)
        return std::nullopt;
    // One side only follows a map: the cut is where it stops following it (or starts to).
    const CutPlace place = turn->followsBefore ? PlaceCut(lines, frameEvidence, map, std::nullopt,
                                                          From(lines, map, turn->at), map.Time(lines[turn->at].start))
                                               : PlaceCut(lines, frameEvidence, std::nullopt, map,
                                                          map.Time(lines[turn->at - 1].end), To(lines, map, turn->at));
    CutGuess guess;
    guess.time = place.from;
    guess.until = place.to;
    guess.beforeFollows = turn->followsBefore;
    (turn->followsBefore ? guess.before : guess.after) = map;
    guess.turn = turn->at;
    if (LooksTimedByHand(map)) {
        const TimeMap own = RefineOnRises(turn->Following(lines), search, map);
        guess.followingExact = !LooksTimedByHand(own);
        if (Debugging())
            std::fprintf(stderr, "one-sided cut: the following side alone scatters %.3f s, lead %.3f s\n", own.spread,
                         own.lead);
    }
    return guess;
}

}  // namespace cuemender
