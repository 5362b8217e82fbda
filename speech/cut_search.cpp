#include "speech/cut_search.h"

#include <algorithm>
#include <cmath>

namespace cuemender {

namespace {

constexpr size_t kParts = 4;
constexpr double kPartStrength = 3;   // a part follows a map this far above chance
constexpr double kMapStrength = 5;    // the second map, over the lines it is fitted to
constexpr double kLeastMove = 2;      // seconds between the two maps
constexpr size_t kFewestEachSide = 5; // agreeing lines on either side of the cut
constexpr double kClearSpeech = 0.5;  // mean evidence under a line laid on speech
constexpr double kClearer = 0.15;     // than under the other map

std::vector<uint8_t> AgreeingLines(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    std::vector<uint8_t> agree;
    for (const LineRise& r : RisesUnder(lines, search, map, 1.0))
        agree.push_back(Agrees(r) ? 1 : 0);
    return agree;
}

}  // namespace

std::optional<CutGuess> FindCut(std::span<const TimedLine> lines, std::span<const float> frameEvidence,
                                const OnsetSearch& search, const TimeMap& map)
{
    if (lines.size() < kParts * kFewestEachSide)
        return std::nullopt;
    // The parts the map leaves out: from the first to the last that does not follow it.
    size_t firstOut = kParts, lastOut = 0;
    for (size_t part = 0; part < kParts; ++part) {
        const std::span<const TimedLine> some =
            lines.subspan(lines.size() * part / kParts, lines.size() * (part + 1) / kParts - lines.size() * part / kParts);
        if (AgreementOf(some, search, map).Strength() < kPartStrength) {
            firstOut = std::min(firstOut, part);
            lastOut = part;
        }
    }
    if (firstOut == kParts || (firstOut == 0 && lastOut == kParts - 1))
        return std::nullopt;
    const size_t from = lines.size() * firstOut / kParts;
    const size_t to = lines.size() * (lastOut + 1) / kParts;
    const std::span<const TimedLine> left = lines.subspan(from, to - from);
    TimeMap other = map;
    other.fit = FitLinesAtScale(left, frameEvidence, map.fit.scale);
    other = RefineOnRises(left, search, other);
    const double move = other.Time(0) - map.Time(0);
    if (std::abs(move) < kLeastMove || AgreementOf(left, search, other).Strength() < kMapStrength)
        return std::nullopt;

    // The split that leaves the most lines agreeing: the map's before it and the other's after, or
    // the other way round.
    const std::vector<uint8_t> a = AgreeingLines(lines, search, map);
    const std::vector<uint8_t> b = AgreeingLines(lines, search, other);
    const bool otherFirst = firstOut == 0;
    const std::vector<uint8_t>& before = otherFirst ? b : a;
    const std::vector<uint8_t>& after = otherFirst ? a : b;
    size_t afterTotal = 0;
    for (uint8_t x : after)
        afterTotal += x;
    size_t best = 0, bestScore = 0, beforeCount = 0, afterCount = afterTotal;
    size_t bestBefore = 0, bestAfter = 0;
    for (size_t k = 1; k < lines.size(); ++k) {
        beforeCount += before[k - 1];
        afterCount -= after[k - 1];
        if (beforeCount + afterCount > bestScore) {
            bestScore = beforeCount + afterCount;
            best = k;
            bestBefore = beforeCount;
            bestAfter = afterCount;
        }
    }
    if (best == 0 || bestBefore < kFewestEachSide || bestAfter < kFewestEachSide)
        return std::nullopt;
    const TimeMap& first = otherFirst ? other : map;
    const TimeMap& second = otherFirst ? map : other;
    // Between the last line that starts where the first map says and the first that starts where
    // the second says, the lines whose speech is missed: each goes with the map that lays it on
    // clearly more speech, from either side inwards.
    size_t lastBefore = best - 1;
    while (lastBefore > 0 && !before[lastBefore])
        --lastBefore;
    size_t firstAfter = best;
    while (firstAfter + 1 < lines.size() && !after[firstAfter])
        ++firstAfter;
    auto speechUnder = [&](const TimeMap& m, const TimedLine& line) { return search.Over(m.Time(line.start), m.Time(line.end)); };
    auto prefers = [&](const TimeMap& m, const TimeMap& o, const TimedLine& line) {
        return speechUnder(m, line) >= kClearSpeech && speechUnder(m, line) >= speechUnder(o, line) + kClearer;
    };
    while (lastBefore + 1 < firstAfter && prefers(first, second, lines[lastBefore + 1]))
        ++lastBefore;
    while (firstAfter > lastBefore + 1 && prefers(second, first, lines[firstAfter - 1]))
        --firstAfter;
    const double low = first.Time(lines[lastBefore].end);
    const double high =
        std::max(low, std::min(first.Time(lines[firstAfter].start), second.Time(lines[firstAfter].start)));
    return CutGuess{(low + high) / 2, second.Time(0) - first.Time(0), firstAfter};
}

}  // namespace cuemender
