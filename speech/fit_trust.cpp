// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/fit_trust.h"

#include "speech/cut_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace cuemender {

namespace {

constexpr double kLeastAgreeing = 0.25;  // share of the lines starting where the map says
constexpr double kLeastAbove = 0.15;     // ... above the share chance gives
constexpr double kLeastStrength = 6;     // ... in standard deviations of chance
constexpr size_t kParts = 4;             // every part of the subtitle must follow the map
constexpr double kLeastPartStrength = 3;
constexpr double kLeastPartShare = 0.4;  // of the share agreeing over the whole subtitle
constexpr double kFitProgress = 0.6;     // share of the progress the first correlation takes
constexpr double kLeastCutGain = 4;      // lines two maps explain beyond a whole fit, to call it a cut
// Lines timed by a person, judged by how they cover the speech:
constexpr double kMostScatter = 0.5;         // seconds (standard deviation) of the starts around their rises
constexpr double kLeastCoverStrength = 4.5;  // standard deviations of the moved maps' coverage
constexpr double kLeastLooseStrength = 4;    // of the lines agreeing within the scatter, above chance
constexpr double kLeastPartCoverStrength = 2;
constexpr size_t kEndLines = 8;  // lines at either end that must cover the speech too
constexpr double kLeastEndCoverStrength = 1;
// A handful of lines at either end on the far side of a cut: they lie on speech no better than
// chance under the map, and clearly better laid apart from the other lines.
constexpr size_t kFewestEndLines = 5;
constexpr double kEndElsewhereGain = 3;  // standard deviations of the moved maps' coverage
constexpr double kEndElsewhereLeast = 3;
constexpr double kEndAway = 2;  // seconds from the map
// ... or laid among the other lines, which no cut does: their speech is heard there again, on
// material that repeats. By far better only (on dense speech lines among others cover speech).
constexpr double kEndAmongGain = 8;
constexpr double kEndAmongLeast = 8;
// More lines than that beyond where the lines stop following the map: their own map must lay them
// on speech this much better (standard deviations of chance), by coverage and by starts.
constexpr size_t kFewestSideLines = 2 * kEndLines;
constexpr double kSideElsewhereGain = 2;
// A run of lines moved to every place from the video's start (or end) to the map:
constexpr double kMoveStep = 0.1;      // seconds
constexpr double kLeastMoves = 20;     // seconds of places to compare with
constexpr double kFarthestMove = 600;  // seconds
constexpr size_t kLongestRun = 64;     // lines (longer ones spoil a quarter)
// ... where it must stand out, in standard deviations of its scores over every place:
constexpr double kRunApartLeast = 3.5;
constexpr double kRunApartGain = 2;  // above its score under the map

// A map as good elsewhere: its lines agreeing, against this map's.
constexpr double kRivalShare = 0.7;
constexpr double kRivalAway = 5;        // seconds from the map
constexpr size_t kFewestRepeating = 5;  // lines agreeing there
constexpr double kLeastLead = 0.05;     // seconds: lines timed by hand

bool Debugging()
{
    return std::getenv("CUEMENDER_SPEECH_DEBUG") != nullptr;
}

double VideoRate(std::span<const double> frameTimes)
{
    const double span = frameTimes.back() - frameTimes.front();
    return span > 0 ? static_cast<double>(frameTimes.size() - 1) / span : 25;
}

// Whether the parts of the subtitle, from start to end, each follow the map about as well as the
// whole (`share` of its lines agreeing). A map that bridges a cut with a scale of its own fits the
// middle and leaves the ends.
bool EveryPartFollows(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map, double share)
{
    bool every = true;
    for (size_t part = 0; part < kParts; ++part) {
        const size_t from = lines.size() * part / kParts;
        const size_t to = lines.size() * (part + 1) / kParts;
        const Agreement a = AgreementOf(lines.subspan(from, to - from), search, map);
        if (Debugging())
            std::fprintf(stderr, " part %zu: %.0f%% (%.1f)", part, a.Share() * 100, a.Strength());
        if (a.Strength() < kLeastPartStrength || a.Share() < kLeastPartShare * share)
            every = false;
    }
    return every;
}

// The same for lines judged by how they cover the speech.
bool EveryPartCovers(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    bool every = true;
    for (size_t part = 0; part < kParts; ++part) {
        const size_t from = lines.size() * part / kParts;
        const size_t to = lines.size() * (part + 1) / kParts;
        const Coverage c = CoverageOf(lines.subspan(from, to - from), search, map);
        if (Debugging())
            std::fprintf(stderr, " covered part %zu: %.1f", part, c.Strength());
        if (c.Strength() < kLeastPartCoverStrength)
            every = false;
    }
    return every;
}

// A cut near either end leaves a handful of lines on its far side: too few to spoil a quarter
// judged loosely. The first and the last lines must each cover the speech better than chance.
bool BothEndsCover(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map)
{
    if (lines.size() < 4 * kEndLines)
        return true;
    const double first = CoverageOf(lines.first(kEndLines), search, map).Strength();
    const double last = CoverageOf(lines.last(kEndLines), search, map).Strength();
    if (Debugging())
        std::fprintf(stderr, " ends covered: %.1f %.1f", first, last);
    return first >= kLeastEndCoverStrength && last >= kLeastEndCoverStrength;
}

// Whether the first or the last few lines (fewer than BothEndsCover judges) cover the speech too
// little under the map and clearly better under a map of their own that lays them apart from the
// rest (before the other lines for the first ones, after them for the last): a cut near that end
// with those lines on its far side. Lines timed by hand that belong where the map puts them fit
// now and then about as well elsewhere, but seldom while they lie on speech no better than chance
// where the map puts them. Laid among the other lines instead, they must lie there by far better:
// the same speech heard twice (material that repeats) tells no place from the other.
bool AnEndLiesApart(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
                    const TimeMap& map)
{
    if (lines.size() < 4 * kEndLines)
        return false;
    for (size_t count = kFewestEndLines; count <= kEndLines; ++count) {
        for (const bool first : {true, false}) {
            const Turn turn{first ? count : lines.size() - count, !first};
            const std::span<const TimedLine> end = turn.Other(lines);
            const double here = CoverageOf(end, search, map).Strength();
            // What BothEndsCover asks of 8 lines, for fewer.
            if (here >= kLeastEndCoverStrength * std::sqrt(static_cast<double>(count) / kEndLines))
                continue;
            const TimeMap own = MapOfTheOtherSide(lines, speech, search, map, turn);
            const double away = own.Time(0) - map.Time(0);
            const bool apart = first ? own.Time(end.back().end) <= map.Time(lines[count].start)
                                     : own.Time(end.front().start) >= map.Time(lines[turn.at - 1].end);
            const double there = CoverageOf(end, search, own).Strength();
            const bool among = !apart && there >= kEndAmongLeast && there >= here + kEndAmongGain;
            if (Debugging())
                std::fprintf(stderr, "%s %zu lines cover %.1f, %.1f s away %.1f%s\n", first ? "first" : "last", count,
                             here, away, there,
                             apart   ? ""
                             : among ? " (among the others, far better)"
                                     : " (among the others)");
            if (std::abs(away) >= kEndAway &&
                (among || (apart && there >= kEndElsewhereLeast && there >= here + kEndElsewhereGain)))
                return true;
        }
    }
    return false;
}

// Whether the lines on the far side of where they stop following the map (or start to), too many
// for AnEndLiesApart, lie clearly better under a map of their own away from this one, both by how
// they cover the speech and by how many of them start near a rise: a cut whose far side is spread
// over enough of the subtitle that, on dense speech, every quarter still covers the speech better
// than chance. Lines that belong where the map puts them but lie under a louder bed reach one of
// the two elsewhere now and then, seldom both.
bool ASideLiesElsewhere(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
                        const TimeMap& map)
{
    const std::optional<Turn> turn = FindTurn(lines, search, map);
    if (!turn || turn->Other(lines).size() < kFewestSideLines)
        return false;
    const std::span<const TimedLine> other = turn->Other(lines);
    const TimeMap own = MapOfTheOtherSide(lines, speech, search, map, *turn);
    const double away = own.Time(0) - map.Time(0);
    const double here = CoverageOf(other, search, map).Strength();
    const double there = CoverageOf(other, search, own).Strength();
    const double startsHere = AgreementOf(other, search, map).Strength();
    const double startsThere = AgreementOf(other, search, own).Strength();
    const bool elsewhere = std::abs(away) >= kEndAway && there >= kEndElsewhereLeast &&
                           there >= here + kSideElsewhereGain && startsThere >= startsHere + kSideElsewhereGain;
    if (Debugging())
        std::fprintf(stderr, "%zu lines %s line %zu cover %.1f, %.1f s away %.1f; starts %.1f, there %.1f%s\n",
                     other.size(), turn->followsBefore ? "from" : "before", turn->at, here, away, there, startsHere,
                     startsThere, elsewhere ? ": they lie elsewhere" : "");
    return elsewhere;
}

// Whether a run of the first lines (or of the last) lies clearly better on the speech all moved
// earlier (the last: later) than the map puts them: the lines before a stretch added to the video
// (after it), laid by the map of the lines after it on the added speech, where scattered starts
// lie now and then as well as anywhere. Every place the run is moved to is chance for the others:
// the run must stand out there as it does not where the map puts it.
bool ARunLiesApart(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map, double videoEnd)
{
    const size_t most = std::min(lines.size() / 2, kLongestRun);
    if (most <= kEndLines)
        return false;
    for (const bool first : {true, false}) {
        const std::span<const TimedLine> run = first ? lines.first(most) : lines.last(most);
        // Moves laying every line of the run in the video.
        const double from = first ? std::max(-kFarthestMove, map.start - map.Time(run.front().start)) : kEndAway;
        const double to = first ? -kEndAway : std::min(kFarthestMove, videoEnd - map.Time(run.back().end));
        if (to - from < kLeastMoves)
            continue;
        // scores[m][i]: line i of the run (counted from the map's side) moved by the m-th move
        std::vector<std::vector<double>> scores;
        std::vector<double> moves;
        for (double move = from; move <= to; move += kMoveStep) {
            TimeMap moved = map;
            moved.start += move;
            std::vector<double> s = CoverScores(run, search, moved);
            if (!first)
                std::reverse(s.begin(), s.end());
            moves.push_back(move);
            scores.push_back(std::move(s));
        }
        std::vector<double> here = CoverScores(run, search, map);
        if (!first)
            std::reverse(here.begin(), here.end());
        std::vector<double> sums(moves.size(), 0.0);
        double hereSum = 0;
        for (size_t count = 1; count <= most; ++count) {
            hereSum += here[count - 1];
            double total = 0, squares = 0;
            size_t best = 0;
            for (size_t m = 0; m < moves.size(); ++m) {
                sums[m] += scores[m][count - 1];
                total += sums[m];
                squares += sums[m] * sums[m];
                if (sums[m] > sums[best])
                    best = m;
            }
            if (count <= kEndLines)
                continue;
            const double n = static_cast<double>(moves.size());
            const double mean = total / n;
            const double spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
            if (spread <= 0)
                continue;
            const double atMap = (hereSum - mean) / spread;
            const double atBest = (sums[best] - mean) / spread;
            const bool apart = atBest >= kRunApartLeast && atBest >= atMap + kRunApartGain;
            if (Debugging() && (apart || count == most))
                std::fprintf(stderr,
                             "%s %zu lines: %.1f under the map, %.1f moved %.1f s (of every move %.1f-%.1f s)%s\n",
                             first ? "first" : "last", count, atMap, atBest, moves[best], from, to,
                             apart ? ": they lie apart" : "");
            if (apart)
                return true;
        }
    }
    return false;
}

// Whether some part of the lines lies as well on the speech far from where the map puts them, as
// on material that repeats: nothing then tells which place is right.
bool Repeats(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
             const TimeMap& map)
{
    for (size_t part = 0; part < kParts; ++part) {
        const std::span<const TimedLine> some = lines.subspan(
            lines.size() * part / kParts, lines.size() * (part + 1) / kParts - lines.size() * part / kParts);
        const std::optional<LineFit> rival =
            FitLinesAtScaleAwayFrom(some, speech, map.fit.scale, map.fit.offset, kRivalAway * map.rate);
        if (!rival)
            continue;
        TimeMap other = map;
        other.fit = *rival;
        other = RefineOnRises(some, search, other);
        // Judged as strictly as the map: rises scattered anywhere widen a refined map's reach.
        other.within = map.within;
        other.lead = map.lead;
        other.risesEarly = map.risesEarly;
        const Agreement own = AgreementOf(some, search, map);
        const Agreement elsewhere = AgreementOf(some, search, other);
        const double away = other.Time(some.front().start) - map.Time(some.front().start);
        const bool repeats = std::abs(away) > kRivalAway && elsewhere.agreeing >= kFewestRepeating &&
                             elsewhere.Share() >= kRivalShare * own.Share() &&
                             elsewhere.Strength() >= kLeastPartStrength;
        if (Debugging())
            std::fprintf(stderr, "part %zu lies %.1f s away as well? %zu/%zu lines agree (%.1f) against %zu%s\n", part,
                         away, elsewhere.agreeing, elsewhere.lines, elsewhere.Strength(), own.agreeing,
                         repeats ? ": it repeats" : "");
        if (repeats)
            return true;
    }
    return false;
}

}  // namespace

JudgedFit JudgeFit(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
                   std::span<const double> frameTimes, bool lookForRepeats, const std::function<bool(double)>& progress,
                   std::optional<double> scale)
{
    const LineFit coarse =
        scale
            ? FitLinesAtScale(lines, speech, *scale)
            : FitLinesToSpeech(lines, speech, [&](double done) { return !progress || progress(done * kFitProgress); });
    JudgedFit judged;
    const TimeMap map = ChooseRateOfScatteredLines(
        lines, search, RefineOnRises(lines, search, {coarse, VideoRate(frameTimes), frameTimes.front()}));
    const Agreement agreement = AgreementOf(lines, search, map);
    judged.map = map;
    judged.agreement = agreement;
    const bool exact = agreement.Share() >= kLeastAgreeing && agreement.Share() >= agreement.chance + kLeastAbove &&
                       agreement.Strength() >= kLeastStrength;
    const bool exactWhole = exact && EveryPartFollows(lines, search, map, agreement.Share());
    bool whole = exactWhole;
    // Starts scattered as a person sets them agree only loosely, as they would here and there by
    // chance: how the lines cover the speech tells them from chance.
    const Coverage coverage = CoverageOf(lines, search, map);
    judged.coverage = coverage;
    // Scattered starts tell the scale only roughly: they are trusted at a common frame-rate change
    // only (a map stretched over a cut lies between those).
    const bool covers = map.spread <= kMostScatter && MatchRatePair(map.fit.scale, 1e-9) &&
                        coverage.Strength() >= kLeastCoverStrength &&
                        agreement.Share() >= agreement.chance + kLeastAbove &&
                        agreement.Strength() >= kLeastLooseStrength;
    if (!whole && covers)
        whole = EveryPartCovers(lines, search, map) && BothEndsCover(lines, search, map);
    // Scattered starts at either end of a map the parts follow may still lie on the far side of a
    // cut: too few to spoil a part, or the ends' coverage over 8 lines.
    if (whole && covers && LooksTimedByHand(map) && AnEndLiesApart(lines, speech, search, map))
        whole = false;
    // So may a larger run, on speech dense enough that the lines cover it anywhere.
    if (whole && covers && LooksTimedByHand(map) && ASideLiesElsewhere(lines, speech, search, map))
        whole = false;
    if (whole && covers && LooksTimedByHand(map) && ARunLiesApart(lines, search, map, frameTimes.back()))
        whole = false;
    judged.everyPart = whole;
    judged.strong = exact || covers;
    if (Debugging())
        std::fprintf(stderr,
                     "speech fit of %zu lines: scale %.6f offset %.3f s, scatter %.3f s, lead %.3f s, within %.3f s, "
                     "%zu/%zu lines agree (%.0f%%), chance %.0f%%, strength %.1f, every part %d\n",
                     lines.size(), map.fit.scale, map.fit.offset / map.rate, map.spread, map.lead, map.within,
                     agreement.agreeing, agreement.lines, agreement.Share() * 100, agreement.chance * 100,
                     agreement.Strength(), whole);
    if (Debugging())
        std::fprintf(stderr, "coverage %.3f, chance %.3f, spread %.3f: strength %.1f\n", coverage.score,
                     coverage.chance, coverage.spread, coverage.Strength());
    judged.cut = FindCut(lines, speech, search, map, whole || scale,
                         [&](double done) { return !progress || progress(kFitProgress + (1 - kFitProgress) * done); });
    // A map every part follows may still bridge a cut near one end, where a quarter of the lines
    // holds both sides of it: two maps that lay clearly more lines on speech tell the cut.
    if (whole && judged.cut && Debugging())
        std::fprintf(stderr, "cut under a whole fit: gain %.0f\n", judged.cut->gain);
    // Lines trusted by how they cover the speech, one side of which starts exactly on its speech
    // on its own: the rest lie off it as the far side of a cut does.
    const bool exactSide = !exactWhole && judged.cut && !judged.cut->move && judged.cut->followingExact;
    if (whole && !exactSide && (!judged.cut || !judged.cut->move || judged.cut->gain < kLeastCutGain))
        judged.cut.reset();
    // Lines timed by a person agree loosely, as they would somewhere else now and then: their
    // coverage of the speech already tells them from chance.
    if (lookForRepeats && judged.Trusted() && map.lead < kLeastLead)
        judged.ambiguous = Repeats(lines, speech, search, map);
    return judged;
}

}  // namespace cuemender
