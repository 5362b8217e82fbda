#include "speech/onset_fit.h"

#include <algorithm>
#include <cmath>

namespace cuemender {

namespace {

constexpr size_t kFewestPairs = 8;
constexpr double kKeepWithin = 2;  // frames from the first straight line, for the second

struct Pair {
    double subtitle;
    double video;
};

// Least squares; false when the subtitle frames do not spread.
bool FitStraight(const std::vector<Pair>& pairs, double& scale, double& offset)
{
    double sx = 0, sy = 0;
    for (const Pair& p : pairs) {
        sx += p.subtitle;
        sy += p.video;
    }
    const double n = static_cast<double>(pairs.size());
    const double mx = sx / n;
    const double my = sy / n;
    double sxx = 0, sxy = 0;
    for (const Pair& p : pairs) {
        sxx += (p.subtitle - mx) * (p.subtitle - mx);
        sxy += (p.subtitle - mx) * (p.video - my);
    }
    if (sxx <= 0)
        return false;
    scale = sxy / sxx;
    offset = my - scale * mx;
    return true;
}

}  // namespace

LineFit RefineOnOnsets(std::span<const TimedLine> lines, std::span<const SpeechOnset> onsets,
                       const LineFit& fit, double rate, double origin, double search)
{
    std::vector<Pair> pairs;
    for (const TimedLine& line : lines) {
        const double start = origin + (fit.scale * line.start + fit.offset) / rate;
        const auto near = std::lower_bound(onsets.begin(), onsets.end(), start - search,
                                           [](const SpeechOnset& o, double t) { return o.time < t; });
        if (near == onsets.end() || near->time > start + search)
            continue;
        if (std::next(near) != onsets.end() && std::next(near)->time <= start + search)
            continue;
        pairs.push_back({static_cast<double>(line.start), (near->time - origin) * rate});
    }
    if (pairs.size() < kFewestPairs)
        return fit;
    double scale = 0;
    double offset = 0;
    if (!FitStraight(pairs, scale, offset))
        return fit;
    // Once more without the pairs that miss the line (a wrong onset, a line timed off).
    std::erase_if(pairs, [&](const Pair& p) { return std::abs(scale * p.subtitle + offset - p.video) > kKeepWithin; });
    if (pairs.size() < kFewestPairs || !FitStraight(pairs, scale, offset))
        return fit;
    if (const auto pair = MatchRatePair(scale)) {
        // The scale is that change exactly; the offset is the middle of what is left.
        scale = pair->Scale();
        std::vector<double> rest;
        for (const Pair& p : pairs)
            rest.push_back(p.video - scale * p.subtitle);
        std::nth_element(rest.begin(), rest.begin() + static_cast<long>(rest.size() / 2), rest.end());
        offset = rest[rest.size() / 2];
    }
    LineFit refined = fit;
    refined.scale = scale;
    refined.offset = offset;
    return refined;
}

}  // namespace cuemender
