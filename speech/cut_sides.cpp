// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/cut_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace cuemender {

namespace {

bool Debugging()
{
    return std::getenv("CUEMENDER_SPEECH_DEBUG") != nullptr;
}

constexpr double kOtherAtMost = 2;       // agreement of the other side with the single map, above chance
constexpr size_t kFewestForBodies = 40;  // lines of a side below which their starts place them
constexpr double kStartStep = 0.02;      // seconds between the places tried
constexpr double kStartReach = 0.06;     // seconds around a line's start searched for its rise
constexpr size_t kStartsShortOf = 2;     // places judged: those with nearly the most rises near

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
    const double sum = std::accumulate(rest.begin(), rest.end(), 0.0) - std::accumulate(known.first, known.second, 0.0);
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

}  // namespace

// The likelihood of two rates against one picks the split.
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
    for (size_t at = kCutFewestOther; at + kCutFewestOther <= n; ++at) {
        const double hitsBefore = agreeing[at];
        const double hitsAfter = agreeing[n] - agreeing[at];
        const bool followsBefore = hitsBefore / static_cast<double>(at) > hitsAfter / static_cast<double>(n - at);
        if ((followsBefore ? at : n - at) < kCutFewestFollowing)
            continue;
        const double gain =
            logLikelihood(hitsBefore, static_cast<double>(at)) + logLikelihood(hitsAfter, static_cast<double>(n - at));
        if (!best || gain > bestGain) {
            best = Turn{at, followsBefore};
            bestGain = gain;
        }
    }
    if (!best)
        return std::nullopt;
    const std::span<const TimedLine> following = best->Following(lines);
    const std::span<const TimedLine> other = best->Other(lines);
    if (Debugging()) {
        const Agreement f = AgreementOf(following, search, map), o = AgreementOf(other, search, map);
        std::fprintf(stderr, "turn candidate at %zu: following %zu/%zu (%.1f, chance %.2f), other %zu/%zu (%.1f)\n",
                     best->at, f.agreeing, f.lines, f.Strength(), f.chance, o.agreeing, o.lines, o.Strength());
    }
    if (AgreementOf(following, search, map).Strength() < kCutSideStrength ||
        AgreementOf(other, search, map).Strength() >= kOtherAtMost)
        return std::nullopt;
    return best;
}

TimeMap MapOfTheOtherSide(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                          const OnsetSearch& search, const TimeMap& map, const Turn& turn)
{
    const std::span<const TimedLine> other = turn.Other(lines);
    const std::vector<float> rest = EvidenceLeftBy(frameEvidence, map, lines, turn);
    TimeMap fitted = map;
    fitted.fit = FitLinesAtScale(other, rest, map.fit.scale);
    fitted = RefineOnRises(other, search, fitted);
    // A handful of lines can lie on other speech about as well as on their own: their
    // starts tell better. They are tried over the stretch the single map leaves.
    if (other.size() <= kFewestForBodies) {
        const double edge = turn.followsBefore ? map.Time(lines[turn.at - 1].end) : map.Time(lines[turn.at].start);
        const double videoEnd = map.start + static_cast<double>(frameEvidence.size()) / map.rate;
        const TimeMap onStarts = RefineOnRises(other, search,
                                               turn.followsBefore ? FitOnStarts(other, search, map, edge, videoEnd)
                                                                  : FitOnStarts(other, search, map, map.start, edge));
        if (Debugging())
            std::fprintf(stderr, "on starts: %.3f agreeing %zu (fitted %zu)\n", onStarts.Time(0),
                         AgreementOf(other, search, onStarts).agreeing, AgreementOf(other, search, fitted).agreeing);
        if (AgreementOf(other, search, onStarts).agreeing > AgreementOf(other, search, fitted).agreeing)
            fitted = onStarts;
    }
    if (Debugging())
        std::fprintf(stderr, "turn at line %zu (%s follows): other side's map %.3f, strength there %.1f\n", turn.at,
                     turn.followsBefore ? "before" : "after", fitted.Time(0),
                     AgreementOf(other, search, fitted).Strength());
    return fitted;
}

}  // namespace cuemender
