// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/cut_place.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace cuemender {

namespace {

// Running sums of how well `map` predicts each frame: positive where a line lies on more speech
// than the average or a pause lies on less, negative the other way round.
std::vector<double> PredictionSums(std::span<const TimedLine> lines, std::span<const float> evidence,
                                   const TimeMap& map, double lineShare, double average)
{
    const auto frames = static_cast<int64_t>(evidence.size());
    std::vector<uint8_t> said(evidence.size(), 0);
    for (const TimedLine& line : lines) {
        const auto a = std::clamp<int64_t>(std::llround((map.Time(line.start) - map.start) * map.rate), 0, frames);
        const auto b = std::clamp<int64_t>(std::llround((map.Time(line.end) - map.start) * map.rate), 0, frames);
        std::fill(said.begin() + a, said.begin() + std::max(a, b), uint8_t{1});
    }
    std::vector<double> sums(evidence.size() + 1, 0.0);
    for (size_t x = 0; x < evidence.size(); ++x)
        sums[x + 1] = sums[x] + (said[x] - lineShare) * (evidence[x] - average);
    return sums;
}

double LineShare(std::span<const TimedLine> lines, const TimeMap& map, size_t frames)
{
    double covered = 0;
    for (const TimedLine& line : lines)
        covered += std::max(0.0, map.Time(line.end) - map.Time(line.start)) * map.rate;
    return std::clamp(covered / static_cast<double>(std::max<size_t>(1, frames)), 0.0, 1.0);
}

}  // namespace

CutPlace PlaceCut(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                  const std::optional<TimeMap>& before, const std::optional<TimeMap>& after, double from, double to,
                  double slack)
{
    const TimeMap& known = before ? *before : *after;
    const auto frames = static_cast<int64_t>(frameEvidence.size());
    auto frameAt = [&](double time) {
        return std::clamp<int64_t>(std::llround((time - known.start) * known.rate), 0, frames);
    };
    const double average = frameEvidence.empty() ? 0.0
                                                 : std::accumulate(frameEvidence.begin(), frameEvidence.end(), 0.0) /
                                                       static_cast<double>(frameEvidence.size());
    // One share for both maps, so that where both lay a pause the two predict exactly the same.
    const double share = LineShare(lines, known, frameEvidence.size());
    const std::vector<double> firstSums =
        before ? PredictionSums(lines, frameEvidence, *before, share, average) : std::vector<double>{};
    const std::vector<double> secondSums =
        after ? PredictionSums(lines, frameEvidence, *after, share, average) : std::vector<double>{};
    // A stretch added to the video lies between the two maps' parts and follows neither.
    const int64_t added =
        before && after ? std::max<int64_t>(0, std::llround((after->Time(0) - before->Time(0)) * known.rate)) : 0;
    auto score = [&](int64_t cut) {
        double sum = 0;
        if (before)
            sum += firstSums[static_cast<size_t>(cut)];
        if (after)
            sum += secondSums.back() - secondSums[static_cast<size_t>(std::min(frames, cut + added))];
        return sum;
    };

    const int64_t lo = frameAt(std::min(from, to));
    const int64_t hi = frameAt(std::max(from, to));
    int64_t best = lo;
    double bestScore = score(lo);
    for (int64_t cut = lo + 1; cut <= hi; ++cut) {
        if (const double s = score(cut); s > bestScore) {
            bestScore = s;
            best = cut;
        }
    }
    // The frames around the best that score about as well: nothing tells them apart (a pause in
    // both maps, or silence at the start of an added stretch).
    int64_t first = best;
    while (first > lo && score(first - 1) >= bestScore - slack)
        --first;
    int64_t last = best;
    while (last < hi && score(last + 1) >= bestScore - slack)
        ++last;
    if (slack > kCutPlaceSlack) {
        for (int64_t cut = lo; cut <= hi; ++cut) {
            if (score(cut) >= bestScore - slack) {
                first = std::min(first, cut);
                last = std::max(last, cut);
            }
        }
    }
    auto time = [&](int64_t frame) { return known.start + static_cast<double>(frame) / known.rate; };
    return {time(first), time(last)};
}

}  // namespace cuemender
