// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/cut_search.h"

#include "speech/cut_place.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace cuemender {

namespace {

bool Debugging() { return std::getenv("CUEMENDER_SPEECH_DEBUG") != nullptr; }

constexpr size_t kFewestFollowing = 8;  // lines on the side of the cut the single map follows
constexpr size_t kFewestOther = 5;      // lines on the other side
constexpr double kSideStrength = 5;     // agreement of a side with its map, above chance
constexpr double kOneSidedShare = 0.4;  // of that side's lines agreeing, when the other has no map
constexpr double kOtherAtMost = 2;      // agreement of the other side with that map, above chance
constexpr double kLeastMove = 2;        // seconds between the two maps
constexpr double kSameScale = 2e-3;     // relative difference of the two maps' scales
constexpr double kBodyWeight = 0.25;    // of the speech under a line, against its start agreeing
// A line of the wrong side may agree by chance, so the lines place the cut only roughly: every
// split scoring within this of the best is as likely, and the frames decide between them.
constexpr double kSplitSlack = 0.5;
constexpr double kSameMove = 1;         // seconds: pairs of maps that tell the same cut
constexpr double kPairSlack = 2;        // of the score, for such pairs to count
constexpr size_t kFewestForBodies = 40;  // lines of a side below which their starts place them
constexpr double kStartStep = 0.02;      // seconds between the places tried
constexpr double kStartReach = 0.06;     // seconds around a line's start searched for its rise
constexpr size_t kStartsShortOf = 2;     // places judged: those with nearly the most rises near
constexpr double kPlaceMargin = 1;      // seconds searched for the cut around what the lines say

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

// Where the lines stop following the single map, or start to: the split of the lines into a
// prefix and a suffix whose shares agreeing differ the most (the likelihood of two rates against
// one).
struct Turn {
    size_t at = 0;            // first line of the suffix
    bool followsBefore = true;  // the prefix follows the map, not the suffix
};

std::optional<Turn> FindTurn(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    std::vector<int> agreeing{0};
    for (const LineRise& r : RisesUnder(lines, search, map, 1.0))
        agreeing.push_back(agreeing.back() + (Agrees(r) ? 1 : 0));
    auto logLikelihood = [](double hits, double count) {
        double sum = 0;
        if (hits > 0)
            sum += hits * std::log(hits / count);
        if (hits < count)
            sum += (count - hits) * std::log((count - hits) / count);
        return sum;
    };
    const size_t n = lines.size();
    std::optional<Turn> best;
    double bestGain = 0;
    for (size_t at = kFewestOther; at + kFewestOther <= n; ++at) {
        const double hitsBefore = agreeing[at];
        const double hitsAfter = agreeing[n] - agreeing[at];
        const bool followsBefore = hitsBefore / static_cast<double>(at) > hitsAfter / static_cast<double>(n - at);
        if ((followsBefore ? at : n - at) < kFewestFollowing)
            continue;
        const double gain = logLikelihood(hitsBefore, static_cast<double>(at)) +
                            logLikelihood(hitsAfter, static_cast<double>(n - at));
        if (!best || gain > bestGain) {
            best = Turn{at, followsBefore};
            bestGain = gain;
        }
    }
    if (!best)
        return std::nullopt;
    const std::span<const TimedLine> following = best->followsBefore ? lines.first(best->at) : lines.subspan(best->at);
    const std::span<const TimedLine> other = best->followsBefore ? lines.subspan(best->at) : lines.first(best->at);
    if (Debugging()) {
        const Agreement f = AgreementOf(following, search, map), o = AgreementOf(other, search, map);
        std::fprintf(stderr, "turn candidate at %zu: following %zu/%zu (%.1f, chance %.2f), other %zu/%zu (%.1f)\n",
                     best->at, f.agreeing, f.lines, f.Strength(), f.chance, o.agreeing, o.lines, o.Strength());
    }
    if (AgreementOf(following, search, map).Strength() < kSideStrength ||
        AgreementOf(other, search, map).Strength() >= kOtherAtMost)
        return std::nullopt;
    return best;
}

// The evidence the other side of a turn is fitted on. Its speech lies where the single map
// explains nothing: the frames the following side covers tell it nothing either way (they hold
// the average of the rest).
std::vector<float> EvidenceLeftBy(std::span<const float> frameEvidence, const TimeMap& map,
                                  std::span<const TimedLine> lines, const Turn& turn)
{
    std::vector<float> rest(frameEvidence.begin(), frameEvidence.end());
    const double edge = turn.followsBefore ? map.Time(lines[turn.at - 1].end) : map.Time(lines[turn.at].start);
    const auto edgeFrame = static_cast<long>(
        std::clamp<double>(std::round((edge - map.start) * map.rate), 0, static_cast<double>(rest.size())));
    const auto known = turn.followsBefore ? std::pair{rest.begin(), rest.begin() + edgeFrame}
                                          : std::pair{rest.begin() + edgeFrame, rest.end()};
    const auto left = static_cast<double>(rest.size()) - static_cast<double>(known.second - known.first);
    const double sum =
        std::accumulate(rest.begin(), rest.end(), 0.0) - std::accumulate(known.first, known.second, 0.0);
    std::fill(known.first, known.second, left > 0 ? static_cast<float>(sum / left) : 0.0f);
    return rest;
}

// The map at `map`'s scale under which most of `lines` start on a rise of the speech, their first
// line put anywhere from `from` to `to` seconds. A rise near every start is easy to find in
// speech; the places where many are near are then judged as a fit is, by the highest rise
// around each start.
TimeMap FitOnStarts(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map, double from,
                    double to)
{
    auto moved = [&](double at) {
        TimeMap m = map;
        m.fit.offset += (at - map.Time(lines.front().start)) * map.rate;
        return m;
    };
    std::vector<std::pair<double, size_t>> near;
    size_t most = 0;
    for (double at = from; at <= to; at += kStartStep) {
        size_t agreeing = 0;
        for (const LineRise& r : RisesUnder(lines, search, moved(at), kStartReach))
            agreeing += Agrees(r);
        near.emplace_back(at, agreeing);
        most = std::max(most, agreeing);
    }
    TimeMap best = map;
    size_t bestAgreeing = 0;
    for (const auto& [at, agreeing] : near) {
        if (agreeing < 2 || agreeing + kStartsShortOf < most)
            continue;
        const TimeMap m = moved(at);
        if (const size_t full = AgreementOf(lines, search, m).agreeing; full > bestAgreeing) {
            bestAgreeing = full;
            best = m;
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
    if (lines.size() < kFewestFollowing + kFewestOther)
        return std::nullopt;
    // The maps tried: the single one, those of either half of the subtitle on its own, and the one
    // of the lines the single map leaves, at its scale.
    const std::optional<Turn> turn = FindTurn(lines, search, map);
    std::vector<TimeMap> maps{map};
    const size_t half = lines.size() / 2;
    for (const auto& [from, count] : {std::pair{size_t{0}, half}, std::pair{half, lines.size() - half}}) {
        const std::span<const TimedLine> some = lines.subspan(from, count);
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
    if (turn) {
        const std::span<const TimedLine> other = turn->followsBefore ? lines.subspan(turn->at) : lines.first(turn->at);
        const std::vector<float> rest = EvidenceLeftBy(frameEvidence, map, lines, *turn);
        TimeMap fitted = map;
        fitted.fit = FitLinesAtScale(other, rest, map.fit.scale);
        fitted = RefineOnRises(other, search, fitted);
        // A handful of lines can lie on other speech about as well as on their own: their
        // starts tell better. They are tried over the stretch the single map leaves.
        if (other.size() <= kFewestForBodies) {
            const double edge = turn->followsBefore ? map.Time(lines[turn->at - 1].end) : map.Time(lines[turn->at].start);
            const double videoEnd = map.start + static_cast<double>(frameEvidence.size()) / map.rate;
            const TimeMap onStarts = RefineOnRises(other, search,
                                                   turn->followsBefore ? FitOnStarts(other, search, map, edge, videoEnd)
                                                                       : FitOnStarts(other, search, map, map.start, edge));
            if (Debugging())
                std::fprintf(stderr, "on starts: %.3f agreeing %zu (fitted %zu)\n", onStarts.Time(0),
                             AgreementOf(other, search, onStarts).agreeing, AgreementOf(other, search, fitted).agreeing);
            if (AgreementOf(other, search, onStarts).agreeing > AgreementOf(other, search, fitted).agreeing)
                fitted = onStarts;
        }
        maps.push_back(fitted);
        if (Debugging())
            std::fprintf(stderr, "turn at line %zu (%s follows): other side's map %.3f, strength there %.1f\n",
                         turn->at, turn->followsBefore ? "before" : "after", maps.back().Time(0),
                         AgreementOf(other, search, maps.back()).Strength());
    }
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
    std::vector<Candidate> candidates;
    for (const TimeMap& first : maps) {
        for (const TimeMap& second : maps) {
            const double move = second.Time(0) - first.Time(0);
            if (std::abs(move) < kLeastMove || std::abs(first.fit.scale / second.fit.scale - 1) > kSameScale)
                continue;
            const Split split = BestSplit(lines, search, first, second, average);
            if (std::min(split.before, split.after) < kFewestOther ||
                std::max(split.before, split.after) < kFewestFollowing)
                continue;
            if (AgreementOf(lines.first(split.before), search, first).Strength() < kSideStrength ||
                AgreementOf(lines.subspan(lines.size() - split.after), search, second).Strength() < kSideStrength)
                continue;
            candidates.push_back({&first, &second, split, move});
        }
    }
    std::optional<CutGuess> best;
    if (!candidates.empty()) {
        const Candidate& top = *std::max_element(candidates.begin(), candidates.end(),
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
        best = CutGuess{place.from, place.to, top.move};
        // How many lines more the two maps lay on speech than the single one, each side taken by
        // its own map.
        const std::span<const TimedLine> head = lines.first(top.split.before);
        const std::span<const TimedLine> tail = lines.last(top.split.after);
        best->gain = static_cast<double>(AgreementOf(head, search, *top.first).agreeing) +
                     static_cast<double>(AgreementOf(tail, search, *top.second).agreeing) -
                     static_cast<double>(AgreementOf(head, search, map).agreeing) -
                     static_cast<double>(AgreementOf(tail, search, map).agreeing);
        if (Debugging())
            std::fprintf(stderr, "cut: first %.3f second %.3f split %.2f (%zu|%zu) from %.2f to %.2f: %.2f-%.2f, "
                         "gain %.0f lines\n", top.first->Time(0), top.second->Time(0), top.split.time,
                         top.split.before, top.split.after, from, to, place.from, place.to, best->gain);
    }
    if (best || !turn)
        return best;
    // Without a map for the other side, only a side that clearly follows the single map tells a
    // cut: a map fitted to another film's lines can reach a few lines in a row by chance.
    const std::span<const TimedLine> following = turn->followsBefore ? lines.first(turn->at) : lines.subspan(turn->at);
    if (AgreementOf(following, search, map).Share() < kOneSidedShare)
        return std::nullopt;
    // One side only follows a map: the cut is where it stops following it (or starts to).
    const CutPlace place =
        turn->followsBefore
            ? PlaceCut(lines, frameEvidence, map, std::nullopt, From(lines, map, turn->at),
                       map.Time(lines[turn->at].start))
            : PlaceCut(lines, frameEvidence, std::nullopt, map, map.Time(lines[turn->at - 1].end),
                       To(lines, map, turn->at));
    return CutGuess{place.from, place.to, std::nullopt, turn->followsBefore};
}

}  // namespace cuemender
