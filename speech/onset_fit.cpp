// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/onset_fit.h"

#include "speech/voice_activity.h"

#include <algorithm>
#include <cmath>

namespace cuemender {

namespace {

constexpr size_t kFewestPairs = 8;
constexpr double kAgreeWithin = 0.06;   // seconds between a rise and its line's mapped start
constexpr double kLeastRise = 0.15;     // of the evidence, for a rise to count
constexpr double kFirstReach = 1.0;     // seconds searched around a line's mapped start
constexpr double kChanceReach = 1.0;
// Moves of the map that show what chance gives; far from the true map and from each other, and
// not multiples of each other.
constexpr double kDecoys[] = {-13.7, -9.1, -5.3, -2.9, 3.1, 5.9, 8.3, 12.7};

struct Pair {
    double subtitle;
    double time;
};

// Least squares; false when the subtitle frames do not spread.
bool FitStraight(const std::vector<Pair>& pairs, double& slope, double& intercept)
{
    double sx = 0, sy = 0;
    for (const Pair& p : pairs) {
        sx += p.subtitle;
        sy += p.time;
    }
    const double n = static_cast<double>(pairs.size());
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0, sxy = 0;
    for (const Pair& p : pairs) {
        sxx += (p.subtitle - mx) * (p.subtitle - mx);
        sxy += (p.subtitle - mx) * (p.time - my);
    }
    if (sxx <= 0)
        return false;
    slope = sxy / sxx;
    intercept = my - slope * mx;
    return true;
}

}  // namespace

OnsetSearch::OnsetSearch(std::span<const float> evidence, double origin)
    : sums_(evidence.size() + 1, 0.0), origin_(origin)
{
    for (size_t i = 0; i < evidence.size(); ++i)
        sums_[i + 1] = sums_[i] + evidence[i];
}

double OnsetSearch::Mean(int64_t from, int64_t to) const
{
    const auto n = static_cast<int64_t>(sums_.size()) - 1;
    const int64_t a = std::clamp<int64_t>(from, 0, n);
    const int64_t b = std::clamp<int64_t>(to, 0, n);
    if (b <= a)
        return 0;
    return (sums_[static_cast<size_t>(b)] - sums_[static_cast<size_t>(a)]) / static_cast<double>(b - a);
}

OnsetSearch::Rise OnsetSearch::Near(double expected, double reach, double before, double after) const
{
    const auto centre = static_cast<int64_t>(std::llround((expected - origin_) / kSpeechStep));
    const auto steps = static_cast<int64_t>(std::llround(reach / kSpeechStep));
    const auto b = std::max<int64_t>(1, std::llround(before / kSpeechStep));
    const auto a = std::max<int64_t>(1, std::llround(after / kSpeechStep));
    Rise best{expected, -2};
    for (int64_t i = centre - steps; i <= centre + steps; ++i) {
        const double height = Mean(i, i + a) - Mean(i - b, i);
        if (height > best.height)
            best = {origin_ + static_cast<double>(i) * kSpeechStep, height};
    }
    return best;
}

double OnsetSearch::Over(double from, double to) const
{
    return Mean(static_cast<int64_t>(std::llround((from - origin_) / kSpeechStep)),
                static_cast<int64_t>(std::llround((to - origin_) / kSpeechStep)));
}

std::vector<LineRise> RisesUnder(std::span<const TimedLine> lines, const OnsetSearch& search,
                                 const TimeMap& map, double reach)
{
    std::vector<LineRise> rises;
    rises.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const double start = map.Time(lines[i].start);
        const double end = map.Time(lines[i].end);
        const double pause = i > 0 ? start - map.Time(lines[i - 1].end) : 1.0;
        const double before = std::clamp(pause, 0.1, 0.4);
        const double after = std::clamp(end - start, 0.15, 0.5);
        rises.push_back({i, start, search.Near(start, reach, before, after)});
    }
    return rises;
}

bool Agrees(const LineRise& rise)
{
    return rise.rise.height >= kLeastRise && std::abs(rise.rise.time - rise.expected) <= kAgreeWithin;
}

TimeMap RefineOnRises(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    TimeMap current = map;
    for (const auto& [reach, keep] : {std::pair{kFirstReach, 0.25}, std::pair{0.4, 0.12}, std::pair{0.2, 0.08}}) {
        std::vector<Pair> pairs;
        std::vector<double> residuals;
        for (const LineRise& r : RisesUnder(lines, search, current, reach)) {
            if (r.rise.height < kLeastRise)
                continue;
            pairs.push_back({static_cast<double>(lines[r.line].start), r.rise.time});
            residuals.push_back(r.rise.time - r.expected);
        }
        if (pairs.size() < kFewestPairs)
            return current;
        std::vector<double> sorted = residuals;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        const double middle = sorted[sorted.size() / 2];
        std::vector<Pair> kept;
        for (size_t i = 0; i < pairs.size(); ++i)
            if (std::abs(residuals[i] - middle) <= keep)
                kept.push_back(pairs[i]);
        double slope = 0, intercept = 0;
        if (kept.size() < kFewestPairs || !FitStraight(kept, slope, intercept))
            return current;
        // time = start + (scale * s + offset) / rate
        double scale = slope * current.rate;
        double offset = (intercept - current.start) * current.rate;
        if (const auto pair = MatchRatePair(scale)) {
            scale = pair->Scale();
            double sum = 0;
            for (const Pair& p : kept)
                sum += (p.time - current.start) * current.rate - scale * p.subtitle;
            offset = sum / static_cast<double>(kept.size());
        }
        current.fit.scale = scale;
        current.fit.offset = offset;
    }
    return current;
}

double Agreement::Strength() const
{
    if (lines == 0)
        return 0;
    const double n = static_cast<double>(lines);
    const double p = std::clamp(chance, 0.02, 0.98);
    return (static_cast<double>(agreeing) - n * p) / std::sqrt(n * p * (1 - p));
}

Agreement AgreementOf(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    Agreement result;
    result.lines = lines.size();
    for (const LineRise& r : RisesUnder(lines, search, map, kChanceReach))
        result.agreeing += Agrees(r);
    size_t decoyAgreeing = 0;
    for (double move : kDecoys) {
        TimeMap decoy = map;
        decoy.start += move;
        for (const LineRise& r : RisesUnder(lines, search, decoy, kChanceReach))
            decoyAgreeing += Agrees(r);
    }
    result.chance = static_cast<double>(decoyAgreeing) /
                    static_cast<double>(std::size(kDecoys) * std::max<size_t>(1, lines.size()));
    return result;
}

}  // namespace cuemender
