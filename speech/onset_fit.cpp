// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/onset_fit.h"

#include "speech/voice_activity.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace cuemender {

namespace {

constexpr size_t kFewestPairs = 8;
// Lines timed by a person are put at the mean of their rises within one scatter of the median,
// and later by what the rises lie early on average: 0.01-0.06 s (median 0.02 s, with a long tail
// of rises found on a breath or a bed's swell before the speech), by material.
constexpr double kNearMedian = 1;     // scatters
constexpr double kRisesEarly = 0.03;  // seconds
// The scatter of the rises around the map (seconds, standard deviation) that lines starting where
// their speech does show at most, and that a person's in-times show at least; between the two, the
// lead taken grows from none to the usual one.
constexpr double kExactScatter = 0.1;
constexpr double kHumanScatter = 0.16;
constexpr double kUsualLead = 0.1;       // seconds a person sets a line's start before its speech
constexpr double kWithinScatters = 2;    // a line agrees within this many standard deviations
constexpr double kMostWithin = 0.5;      // seconds
constexpr double kRateTolerance = 3e-4;  // relative, of a scale to a common frame-rate change
constexpr double kMostRateTolerance = 4.5e-4;
constexpr double kSlopeErrors = 3;
constexpr double kLeastRise = 0.15;  // of the evidence, for a rise to count
constexpr double kFirstReach = 1.0;  // seconds searched around a line's mapped start
constexpr double kChanceReach = 1.0;
// Moves of the map that show what chance gives; far from the true map and from each other, and
// not multiples of each other.
constexpr double kDecoys[] = {-13.7, -9.1, -5.3, -2.9, 3.1, 5.9, 8.3, 12.7};
// More of them for the coverage, whose spread under chance is measured rather than known.
constexpr double kCoverDecoys[] = {-29.3, -23.9, -19.7, -17.1, -13.7, -11.3, -9.1, -7.3, -5.3, -4.1, -2.9,
                                   3.1,   4.3,   5.9,   7.7,   8.3,   10.9,  12.7, 15.1, 18.3, 22.7, 27.1};
constexpr double kLeastScatter = 0.03;  // seconds: the onset weight's width for exact starts
constexpr double kPauseLooked = 0.5;    // seconds of the pause before a line that count, at most
constexpr double kNearRates = 2.5e-3;   // relative: the frame-rate changes tried around a scattered fit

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

// The standard error of the slope of a straight line fitted to `pairs`.
double SlopeError(const std::vector<Pair>& pairs, double slope, double intercept)
{
    if (pairs.size() < 3)
        return 0;
    double mx = 0;
    for (const Pair& p : pairs)
        mx += p.subtitle;
    mx /= static_cast<double>(pairs.size());
    double sxx = 0, residuals = 0;
    for (const Pair& p : pairs) {
        sxx += (p.subtitle - mx) * (p.subtitle - mx);
        const double r = p.time - (slope * p.subtitle + intercept);
        residuals += r * r;
    }
    if (sxx <= 0)
        return 0;
    return std::sqrt(residuals / static_cast<double>(pairs.size() - 2) / sxx);
}

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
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

OnsetSearch::Rise OnsetSearch::Strongest(double expected, double reach, double before, double after, double sign) const
{
    const auto centre = static_cast<int64_t>(std::llround((expected - origin_) / kSpeechStep));
    const auto steps = static_cast<int64_t>(std::llround(reach / kSpeechStep));
    const auto b = std::max<int64_t>(1, std::llround(before / kSpeechStep));
    const auto a = std::max<int64_t>(1, std::llround(after / kSpeechStep));
    Rise best{expected, -2};
    for (int64_t i = centre - steps; i <= centre + steps; ++i) {
        const double height = sign * (Mean(i, i + a) - Mean(i - b, i));
        if (height > best.height)
            best = {origin_ + static_cast<double>(i) * kSpeechStep, height};
    }
    return best;
}

OnsetSearch::Rise OnsetSearch::Near(double expected, double reach, double before, double after) const
{
    return Strongest(expected, reach, before, after, 1);
}

OnsetSearch::Rise OnsetSearch::FallNear(double expected, double reach, double before, double after) const
{
    return Strongest(expected, reach, before, after, -1);
}

double OnsetSearch::Average() const
{
    return sums_.size() > 1 ? sums_.back() / static_cast<double>(sums_.size() - 1) : 0;
}

double OnsetSearch::Over(double from, double to) const
{
    return Mean(static_cast<int64_t>(std::llround((from - origin_) / kSpeechStep)),
                static_cast<int64_t>(std::llround((to - origin_) / kSpeechStep)));
}

std::vector<LineRise> RisesUnder(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map,
                                 double reach)
{
    std::vector<LineRise> rises;
    rises.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const double start = map.Time(lines[i].start) + map.lead - map.risesEarly;
        const double end = map.Time(lines[i].end);
        const double pause = i > 0 ? start - map.Time(lines[i - 1].end) : 1.0;
        const double before = std::clamp(pause, 0.1, 0.4);
        const double after = std::clamp(end - start, 0.15, 0.5);
        rises.push_back({i, start, search.Near(start, reach, before, after), map.within});
    }
    return rises;
}

bool Agrees(const LineRise& rise)
{
    return rise.rise.height >= kLeastRise && std::abs(rise.rise.time - rise.expected) <= rise.within;
}

TimeMap RefineOnRises(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    // The rises are looked for where the lines start; the lead comes back at the end.
    TimeMap current = map;
    current.fit.offset += (current.lead - current.risesEarly) * current.rate;
    current.lead = 0;
    current.risesEarly = 0;
    current.within = kAgreeWithin;
    current.spread = 0;
    double scatter = 0;
    bool first = true;
    const std::optional<RatePair> cameWithRate = MatchRatePair(map.fit.scale, 1e-9);
    for (const auto& [leastReach, leastKeep] :
         {std::pair{kFirstReach, 0.25}, std::pair{0.4, 0.12}, std::pair{0.2, 0.08}}) {
        // Starts scattered by a person keep the search as wide as their scatter.
        const double reach = first ? kFirstReach : std::clamp(3 * scatter, leastReach, kFirstReach);
        first = false;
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
        const double middle = Median(residuals);
        std::vector<double> away;
        for (double r : residuals)
            away.push_back(std::abs(r - middle));
        scatter = 1.4826 * Median(away);
        const double keep = std::max(leastKeep, kWithinScatters * scatter);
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
        // Scattered starts give the slope only roughly: the common frame-rate change the map came
        // with stays, and otherwise one is taken when the slope is within its error of it (up to
        // half the distance between such changes).
        const double slopeError = SlopeError(kept, slope, intercept);
        const double tolerance =
            std::clamp(kSlopeErrors * slopeError / std::abs(slope), kRateTolerance, kMostRateTolerance);
        const bool keepRate = scatter > kExactScatter && cameWithRate;
        if (const auto pair = keepRate ? cameWithRate : MatchRatePair(scale, tolerance)) {
            scale = pair->Scale();
            double sum = 0;
            for (const Pair& p : kept)
                sum += (p.time - current.start) * current.rate - scale * p.subtitle;
            offset = sum / static_cast<double>(kept.size());
        }
        current.fit.scale = scale;
        current.fit.offset = offset;
    }
    // In-times set by a person: the map keeps the usual lead, and a line agrees within the scatter.
    const double human = std::clamp((scatter - kExactScatter) / (kHumanScatter - kExactScatter), 0.0, 1.0);
    current.spread = scatter;
    current.lead = kUsualLead * human;
    current.fit.offset -= current.lead * current.rate;
    current.within =
        kAgreeWithin + human * (std::clamp(kWithinScatters * scatter, kAgreeWithin, kMostWithin) - kAgreeWithin);
    return current;
}

TimeMap PlaceScatteredLines(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    if (!LooksTimedByHand(map))
        return map;
    std::vector<double> residuals;
    for (const LineRise& r : RisesUnder(lines, search, map, std::clamp(3 * map.spread, 0.2, kFirstReach)))
        if (r.rise.height >= kLeastRise)
            residuals.push_back(r.rise.time - r.expected);
    if (residuals.size() < kFewestPairs)
        return map;
    // The mean of the rises near their median: the median alone moves with the long tail of rises
    // found early, the mean of them all with every rise found on other speech.
    const double middle = Median(residuals);
    const double width = kNearMedian * map.spread;
    double sum = 0;
    size_t near = 0;
    for (double r : residuals) {
        if (std::abs(r - middle) <= width) {
            sum += r;
            ++near;
        }
    }
    const double centre = near > 0 ? sum / static_cast<double>(near) : middle;
    TimeMap placed = map;
    placed.fit.offset += (centre + kRisesEarly) * map.rate;
    placed.risesEarly += kRisesEarly;
    return placed;
}

bool LooksTimedByHand(const TimeMap& map)
{
    return map.spread >= (kExactScatter + kHumanScatter) / 2;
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

namespace {

// How closely the rises follow the map: each weighted by how far it lies, in the map's scatter.
double OnsetScore(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map, double width)
{
    double sum = 0;
    for (const LineRise& r : RisesUnder(lines, search, map, kChanceReach)) {
        if (r.rise.height >= kLeastRise) {
            const double away = (r.rise.time - r.expected) / width;
            sum += std::exp(-0.5 * away * away);
        }
    }
    return sum;
}

// The mean evidence over the lines' spans under `map`.
double SpanSpeech(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    if (lines.empty())
        return 0;
    double sum = 0;
    for (const TimedLine& line : lines) {
        const double start = map.Time(line.start) + map.lead - map.risesEarly;
        sum += search.Over(start, std::max(map.Time(line.end), start + 0.2));
    }
    return sum / static_cast<double>(lines.size());
}

// Every line's score of CoverScore.
std::vector<double> LineCoverScores(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map,
                                    double average, double width)
{
    std::vector<double> scores;
    scores.reserve(lines.size());
    for (const LineRise& r : RisesUnder(lines, search, map, kChanceReach)) {
        const TimedLine& line = lines[r.line];
        double score = 0;
        if (r.rise.height >= kLeastRise) {
            const double away = (r.rise.time - r.expected) / width;
            score += std::exp(-0.5 * away * away);
        }
        const double start = r.expected;
        const double end = std::max(map.Time(line.end), start + 0.2);
        score += search.Over(start, end) - average;
        const double pauseFrom =
            r.line > 0 ? std::max(map.Time(lines[r.line - 1].end), start - kPauseLooked) : start - kPauseLooked;
        if (start - pauseFrom >= 0.1)
            score += average - search.Over(pauseFrom, start);
        scores.push_back(score);
    }
    return scores;
}

double CoverScore(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map, double average,
                  double width)
{
    if (lines.empty())
        return 0;
    const std::vector<double> scores = LineCoverScores(lines, search, map, average, width);
    return std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(lines.size());
}

}  // namespace

namespace {

// Where the speech falls near every line's end under `map`, against where the map puts the end.
// A person sets the out-times late or early by a lag of their own, so only how they scatter
// around their median tells a map.
std::vector<double> FallsUnder(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    std::vector<double> residuals;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double start = map.Time(lines[i].start);
        const double end = map.Time(lines[i].end);
        const double pause = i + 1 < lines.size() ? map.Time(lines[i + 1].start) - end : 1.0;
        const OnsetSearch::Rise fall =
            search.FallNear(end, kChanceReach, std::clamp(end - start, 0.15, 0.5), std::clamp(pause, 0.1, 0.4));
        if (fall.height >= kLeastRise)
            residuals.push_back(fall.time - end);
    }
    return residuals;
}

double Scatter(const std::vector<double>& values, double middle)
{
    std::vector<double> away;
    for (double v : values)
        away.push_back(std::abs(v - middle));
    return away.empty() ? 0 : 1.4826 * Median(away);
}

// How closely the falls follow the map, around their own median, each weighted by its distance.
double FallScore(const std::vector<double>& residuals, double width)
{
    if (residuals.size() < kFewestPairs)
        return 0;
    const double middle = Median(residuals);
    double sum = 0;
    for (double r : residuals) {
        const double away = (r - middle) / width;
        sum += std::exp(-0.5 * away * away);
    }
    return sum;
}

}  // namespace

TimeMap ChooseRateOfScatteredLines(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    if (map.spread <= kExactScatter || lines.empty())
        return map;
    // One width for all: a map at the wrong rate sees the rises scatter more.
    const double width = std::max(kLeastScatter, map.spread);
    const double middle = (static_cast<double>(lines.front().start) + lines.back().start) / 2;
    // The out-times tell the scale too, whatever lag they keep: their own width, measured as fitted.
    const std::vector<double> fallsAsFitted = FallsUnder(lines, search, map);
    const double fallWidth = fallsAsFitted.size() >= kFewestPairs
                                 ? std::max(kLeastScatter, Scatter(fallsAsFitted, Median(fallsAsFitted)))
                                 : 0;
    std::optional<TimeMap> best;
    double bestScore = 0;
    for (const RatePair& pair : CommonRatePairs()) {
        if (std::abs(pair.Scale() / map.fit.scale - 1) > kNearRates)
            continue;
        // The same time for the middle of the subtitle, at the pair's scale.
        TimeMap candidate = map;
        candidate.fit.scale = pair.Scale();
        candidate.fit.offset = map.fit.offset + (map.fit.scale - pair.Scale()) * middle;
        candidate = RefineOnRises(lines, search, candidate);
        if (!MatchRatePair(candidate.fit.scale, 1e-9))
            continue;
        double score = OnsetScore(lines, search, candidate, width);
        if (fallWidth > 0)
            score += FallScore(FallsUnder(lines, search, candidate), fallWidth);
        if (std::getenv("CUEMENDER_SPEECH_DEBUG"))
            std::fprintf(stderr, "rate %.6f: %.2f (as fitted %.6f)\n", candidate.fit.scale, score, map.fit.scale);
        if (!best || score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best ? *best : map;
}

std::vector<double> CoverScores(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    return LineCoverScores(lines, search, map, search.Average(), std::max(kLeastScatter, map.spread));
}

Coverage CoverageOf(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    const double average = search.Average();
    Coverage result;
    result.score = CoverScore(lines, search, map, average, std::max(kLeastScatter, map.spread));
    result.onSpeech = SpanSpeech(lines, search, map);
    double sum = 0, squares = 0, onSpeech = 0;
    for (double move : kCoverDecoys) {
        TimeMap decoy = map;
        decoy.start += move;
        const double score = CoverScore(lines, search, decoy, average, std::max(kLeastScatter, map.spread));
        sum += score;
        squares += score * score;
        onSpeech += SpanSpeech(lines, search, decoy);
    }
    const double n = static_cast<double>(std::size(kCoverDecoys));
    result.onSpeechByChance = onSpeech / n;
    result.chance = sum / n;
    result.spread = std::sqrt(std::max(0.0, squares / n - result.chance * result.chance));
    return result;
}

}  // namespace cuemender
