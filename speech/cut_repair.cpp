// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/cut_repair.h"

#include "speech/cut_place.h"
#include "speech/line_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cuemender {

namespace {

constexpr size_t kFewestSideLines = 6;  // to fit a side on its own
constexpr int kMostDepth = 3;           // splits of a split
// Lines timed by a person start a little before their speech and scatter around it: a point
// next to a cut cannot be told from one on the other side, and a side of such lines gets none.
constexpr double kLeastLead = 0.05;  // seconds
constexpr size_t kEdgeLines = 3;     // lines next to a cut its place is looked for among
constexpr size_t kMostTrimmed = 12;  // lines next to a cut without their speech, at most
// Where else a cut may lie: the lines next to it searched, and what the frames there may score
// below the best (a few seconds of speech both maps predict nearly alike).
constexpr size_t kWideLines = 8;
constexpr double kLooseSlack = 10;
constexpr double kSameRise = 0.1;      // seconds between two lines' starts that lie on one rise
constexpr double kOverlapSlack = 0.1;  // seconds two lines in the video may overlap by where maps put them
// ... unless they start together: the maps lay both on one rise, and nothing tells which is heard.
constexpr double kOneStart = 0.25;  // seconds
// A line next to a cut whose start the sound hides: the evidence under it, and before it.
constexpr double kSpokenLine = 0.6;
constexpr double kPauseBefore = 0.3;  // seconds
constexpr double kQuietBefore = 0.3;
// The point next to a cut: of the lines beside it away from the cut, how many must start where
// their speech does, and how near another line the other side's map puts must not lie.
constexpr size_t kNeighbours = 3;
constexpr size_t kNeighboursAgreeing = 2;
constexpr double kClaimedWithin = 0.5;  // seconds
constexpr size_t kMostMissesHeard = 2;  // lines in a row off the other side's speech, where it ends
constexpr double kHeardMargin = 0.5;    // seconds
constexpr double kStraddleReach = 8;    // seconds past where the cut is placed
constexpr double kAddedReach = 2;       // ... and before it, for a stretch added

// A side whose lines lie about as well somewhere else on the sound: material that repeats.
constexpr double kRivalShare = 0.7;
constexpr double kRivalAway = 5;        // seconds from its map
constexpr size_t kFewestRepeating = 5;  // lines agreeing there

bool Debugging()
{
    return std::getenv("CUEMENDER_SPEECH_DEBUG") != nullptr;
}

// The first line after the lines before the cut, and the first of those after it. The lines
// between the two lie in a stretch missing from the video.
std::pair<size_t, size_t> SidesOfCut(std::span<const TimedLine> lines, const CutGuess& cut)
{
    const double middle = (cut.time + cut.until) / 2;
    auto firstFrom = [&](size_t from, const TimeMap& map) {
        size_t i = from;
        while (i < lines.size() && map.Time(lines[i].start) < middle)
            ++i;
        return i;
    };
    if (cut.before && cut.after) {
        const size_t end = firstFrom(0, *cut.before);
        return {end, firstFrom(end, *cut.after)};
    }
    const size_t at = cut.before ? firstFrom(0, *cut.before) : firstFrom(0, *cut.after);
    return {at, at};
}

// Whether the side's lines, all of them, also lie on the speech under a map away from theirs
// about as well as under it: the same speech is heard more than once, and nothing tells which
// place is theirs.
bool LiesAsWellElsewhere(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
                         const TimeMap& map)
{
    const std::optional<LineFit> rival =
        FitLinesAtScaleAwayFrom(lines, speech, map.fit.scale, map.fit.offset, kRivalAway * map.rate);
    if (!rival)
        return false;
    TimeMap other = map;
    other.fit = *rival;
    other = RefineOnRises(lines, search, other);
    other.within = map.within;
    other.lead = map.lead;
    const Agreement own = AgreementOf(lines, search, map);
    const Agreement elsewhere = AgreementOf(lines, search, other);
    const double away = other.Time(lines.front().start) - map.Time(lines.front().start);
    if (Debugging())
        std::fprintf(stderr, "repair: side of %zu lines lies %.1f s away as well? %zu agree against %zu\n",
                     lines.size(), away, elsewhere.agreeing, own.agreeing);
    return std::abs(away) > kRivalAway && elsewhere.agreeing >= kFewestRepeating &&
           elsewhere.Share() >= kRivalShare * own.Share();
}

class Splitter {
public:
    Splitter(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
             std::span<const double> frameTimes, const std::function<bool(double)>& progress)
        : lines_(lines), speech_(speech), search_(search), frameTimes_(frameTimes), progress_(progress)
    {
    }

    void Split(size_t from, size_t to, const JudgedFit& judged, int depth)
    {
        if (judged.Trusted() && judged.map.lead < kLeastLead) {
            repair.repeats =
                repair.repeats || LiesAsWellElsewhere(lines_.subspan(from, to - from), speech_, search_, judged.map);
            repair.sides.push_back({from, to, judged.map});
            return;
        }
        if (!judged.cut || judged.Trusted() || depth >= kMostDepth) {
            repair.sides.push_back({from, to, std::nullopt});
            return;
        }
        const std::span<const TimedLine> lines = lines_.subspan(from, to - from);
        const auto [end, begin] = SidesOfCut(lines, *judged.cut);
        if (Debugging())
            std::fprintf(stderr, "repair: lines %zu-%zu split at %zu|%zu (cut %.2f-%.2f)\n", from, to, from + end,
                         from + begin, judged.cut->time, judged.cut->until);
        if (end == 0 || begin >= lines.size()) {
            repair.sides.push_back({from, to, std::nullopt});
            return;
        }
        // Both sides at the scale the cut search found (its maps share one), refined by their rises.
        const std::optional<TimeMap>& known = judged.cut->before ? judged.cut->before : judged.cut->after;
        const std::optional<double> scale = known ? std::optional(known->fit.scale) : std::nullopt;
        Side(from, from + end, depth, scale);
        repair.cuts.push_back(
            {judged.cut->time, judged.cut->until, judged.cut->move, judged.cut->before, judged.cut->after});
        // The lines neither map takes lie in a stretch missing from the video, or are the lines
        // between two cuts: those get a side when their map is trusted.
        if (begin - end >= kFewestSideLines) {
            const JudgedFit middle = Judge(from + end, from + begin, scale);
            if (middle.Trusted() && middle.map.lead < kLeastLead) {
                repair.repeats = repair.repeats || LiesAsWellElsewhere(lines_.subspan(from + end, begin - end), speech_,
                                                                       search_, middle.map);
                repair.sides.push_back({from + end, from + begin, middle.map});
                repair.cuts.push_back({judged.cut->time, judged.cut->until, std::nullopt, std::nullopt, std::nullopt});
            }
        }
        Side(from + begin, to, depth, scale);
    }

    CutRepair repair;

private:
public:
    // Neighbouring sides with no map of their own may lie either side of a cut put in the wrong
    // place (between two others): their lines together are split once more.
    void Rejoin()
    {
        CutRepair before = std::move(repair);
        repair = {};
        // Material found to repeat stays so, whatever the lines split again find.
        repair.repeats = before.repeats;
        for (size_t i = 0; i < before.sides.size();) {
            size_t j = i;
            while (j + 1 < before.sides.size() && !before.sides[i].map && !before.sides[j + 1].map)
                ++j;
            if (i > 0)
                repair.cuts.push_back(before.cuts[i - 1]);
            if (j == i) {
                repair.sides.push_back(before.sides[i]);
            } else {
                if (Debugging())
                    std::fprintf(stderr, "repair: lines %zu-%zu again\n", before.sides[i].from, before.sides[j].to);
                Side(before.sides[i].from, before.sides[j].to, kMostDepth - 2);
            }
            i = j + 1;
        }
    }

private:
    void Side(size_t from, size_t to, int depth, std::optional<double> scale = std::nullopt)
    {
        if (to <= from)
            return;
        if (to - from < kFewestSideLines) {
            repair.sides.push_back({from, to, std::nullopt});
            return;
        }
        Split(from, to, Judge(from, to, scale), depth + 1);
    }

    JudgedFit Judge(size_t from, size_t to, std::optional<double> scale)
    {
        if (progress_ && !progress_(1.0))
            throw FitCancelled{};
        return JudgeFit(
            lines_.subspan(from, to - from), speech_, search_, frameTimes_, true,
            [&](double) { return !progress_ || progress_(1.0); }, scale);
    }

    std::span<const TimedLine> lines_;
    std::span<const float> speech_;
    const OnsetSearch& search_;
    std::span<const double> frameTimes_;
    const std::function<bool(double)>& progress_;
};

}  // namespace

CutRepair RepairCuts(std::span<const TimedLine> lines, std::span<const float> speech, const OnsetSearch& search,
                     std::span<const double> frameTimes, const JudgedFit& whole,
                     const std::function<bool(double)>& progress)
{
    Splitter splitter(lines, speech, search, frameTimes, progress);
    splitter.Split(0, lines.size(), whole, 0);
    splitter.Rejoin();
    CutRepair repair = std::move(splitter.repair);
    if (repair.repeats) {
        // Ambiguous material: no side's map is trusted.
        for (RepairedSide& side : repair.sides)
            side.map.reset();
        return repair;
    }
    // The sides' maps must keep the lines in order across every cut; the move of a cut between two
    // trusted sides and where it lies are what their maps tell.
    for (size_t c = 0; c < repair.cuts.size(); ++c) {
        RepairedSide& before = repair.sides[c];
        RepairedSide& after = repair.sides[c + 1];
        if (!before.map || !after.map)
            continue;
        const double lastBefore = before.map->Time(lines[before.to - 1].start);
        const double firstAfter = after.map->Time(lines[after.from].start);
        if (firstAfter <= lastBefore) {
            if (Debugging())
                std::fprintf(stderr, "repair: sides of cut %zu overlap (%.2f after %.2f)\n", c, lastBefore, firstAfter);
            before.map.reset();
            after.map.reset();
            continue;
        }
        const double at = lines[after.from].start;
        const double move = after.map->Time(at) - before.map->Time(at);
        repair.cuts[c].move = move;
        // Frame by frame, from a few lines before the end of the one side to a few lines into the
        // other.
        const double from =
            before.map->Time(lines[before.to - std::min<size_t>(kEdgeLines, before.to - before.from)].start);
        const double to =
            std::max(from + 1, after.map->Time(lines[std::min(after.to, after.from + kEdgeLines) - 1].start) -
                                   std::max(0.0, move));
        const CutPlace place =
            PlaceCut(lines.subspan(before.from, after.to - before.from), speech, *before.map, *after.map, from, to);
        repair.cuts[c].time = place.from;
        repair.cuts[c].until = place.to;
        if (Debugging())
            std::fprintf(stderr, "repair: cut %zu placed %.2f-%.2f (searched %.2f-%.2f), sides %zu-%zu %zu-%zu\n", c,
                         place.from, place.to, from, to, before.from, before.to, after.from, after.to);
        // Where else the cut may lie as far as the frames tell: where the two maps predict nearly
        // the same (dense speech on both), a few frames of noise move it by seconds. Searched
        // further into both sides.
        const double wideFrom =
            before.map->Time(lines[before.to - std::min<size_t>(kWideLines, before.to - before.from)].start);
        const double wideTo =
            std::max(wideFrom + 1, after.map->Time(lines[std::min(after.to, after.from + kWideLines) - 1].start) -
                                       std::max(0.0, move));
        const CutPlace loose = PlaceCut(lines.subspan(before.from, after.to - before.from), speech, *before.map,
                                        *after.map, wideFrom, wideTo, kLooseSlack);
        if (Debugging())
            std::fprintf(stderr, "repair: cut %zu may lie %.2f-%.2f (searched %.2f-%.2f)\n", c, loose.from, loose.to,
                         wideFrom, wideTo);
        // Before a stretch added to the video, the lines of the far side land in its speech under
        // this side's map, and one lies on it by chance now and then: no line is kept where the
        // cut may lie. Next to a stretch missing from the video, a line missing lies on the far
        // side's speech under this side's map: where the cut may lie, a line that starts on the
        // same rise as a line the other side's map puts there is taken off, and every line past it.
        const bool added = move > 0;
        const double until = added ? std::min(place.from, loose.from) : place.from;
        const double since = added ? std::max(place.to, loose.to) : place.to;
        auto startsWith = [&](size_t i, const TimeMap& map, size_t from, size_t to, const TimeMap& across) {
            const double at = map.Time(lines[i].start);
            for (size_t j = from; j < to; ++j)
                if (std::abs(across.Time(lines[j].start) - at) <= kSameRise)
                    return true;
            return false;
        };
        // Nothing tells where in the stretch the cut lies: a line its side's map puts in it or past
        // it may be none of that side's (a line of the other side, or of a stretch missing from
        // the video). The lines after a stretch added to the video start where it ends.
        while (before.to > before.from && before.map->Time(lines[before.to - 1].start) >= until)
            --before.to;
        while (after.from < after.to && after.map->Time(lines[after.from].start) < since + std::max(0.0, move))
            ++after.from;
        if (!added) {
            // The innermost such line, and every line past it.
            for (size_t i = before.to; i > before.from && before.map->Time(lines[i - 1].start) >= loose.from; --i)
                if (startsWith(i - 1, *before.map, i, after.to, *after.map))
                    before.to = i - 1;
            for (size_t i = after.from; i < after.to && after.map->Time(lines[i].start) <= loose.to; ++i)
                if (startsWith(i, *after.map, before.from, i, *before.map))
                    after.from = i + 1;
            // A line not of this side that may be heard in the video (it ends past where the cut
            // may lie) and outlasts a line of this side it overlaps, under the other side's map: in
            // the video no two lines overlap, and a line that starts after the cut (a line missing,
            // under this side's map) lies on what is left of a line cut in two, or just before the
            // first line after it.
            const size_t kept = before.to;
            auto outlasted = [&](size_t i) {
                const double start = before.map->Time(lines[i].start);
                const double end = before.map->Time(std::max(lines[i].end, lines[i].start + 1));
                for (size_t j = kept; j < after.to; ++j) {
                    const double otherStart = after.map->Time(lines[j].start);
                    const double otherEnd = after.map->Time(std::max(lines[j].end, lines[j].start + 1));
                    if (otherStart > end)
                        break;
                    if (otherEnd > loose.from && otherEnd > end + kOverlapSlack &&
                        std::abs(otherStart - start) > kOneStart &&
                        std::min(end, otherEnd) - std::max(start, otherStart) > kOverlapSlack) {
                        if (Debugging())
                            std::fprintf(stderr, "repair: line %zu at %.2f-%.2f, line %zu at %.2f-%.2f outlasts it\n",
                                         i, start, end, j, otherStart, otherEnd);
                        return true;
                    }
                }
                return false;
            };
            for (size_t i = before.to; i > before.from && before.map->Time(lines[i - 1].start) >= loose.from; --i)
                if (outlasted(i - 1))
                    before.to = i - 1;
            if (Debugging())
                std::fprintf(stderr, "repair: cut %zu, sides %zu-%zu %zu-%zu where no line starts with another\n", c,
                             before.from, before.to, after.from, after.to);
        }
    }
    // A point next to a cut goes on a line whose speech starts where its side's map puts it, or
    // at least lies under it, and lies better there than where the other side's map puts it: a
    // line of the other side (or of a stretch missing from the video) lies anywhere.
    for (size_t c = 0; c < repair.cuts.size(); ++c) {
        for (RepairedSide* side : {&repair.sides[c], &repair.sides[c + 1]}) {
            if (!side->map || side->to <= side->from)
                continue;
            const bool atEnd = side == &repair.sides[c];
            const std::optional<TimeMap>& other = atEnd ? repair.sides[c + 1].map : repair.sides[c].map;
            // Where the other side's lines lie: under its map, else under the one the cut search
            // found for them. It keeps this side's point off their speech, and never gives one.
            const std::optional<TimeMap>& rival =
                other ? other : (atEnd ? repair.cuts[c].after : repair.cuts[c].before);
            if (!other) {
                // The other side has no map: the cut lies where the speech stops following this
                // side's (or starts to), as the cut the lines told bounds it.
                const RepairedCut& cut = repair.cuts[c];
                const size_t edge = std::min(kEdgeLines, side->to - side->from);
                const double from = atEnd ? side->map->Time(lines[side->to - edge].start) : cut.time;
                const double to = atEnd ? cut.until : side->map->Time(lines[side->from + edge - 1].start);
                const RepairedSide& rest = atEnd ? repair.sides[c + 1] : repair.sides[c];
                const size_t first = std::min(side->from, rest.from);
                const size_t end = std::max(side->to, rest.to);
                const CutPlace place = atEnd ? PlaceCut(lines.subspan(first, end - first), speech, *side->map,
                                                        std::nullopt, std::min(from, to), std::max(from, to))
                                             : PlaceCut(lines.subspan(first, end - first), speech, std::nullopt,
                                                        *side->map, std::min(from, to), std::max(from, to));
                const double until = std::min(cut.until, place.from);
                const double since = std::max(cut.time, place.to);
                while (atEnd && side->to > side->from && side->map->Time(lines[side->to - 1].start) >= until)
                    --side->to;
                while (!atEnd && side->from < side->to && side->map->Time(lines[side->from].start) < since)
                    ++side->from;
                if (Debugging())
                    std::fprintf(stderr, "repair: one side of cut %zu: placed %.2f-%.2f, side %zu-%zu\n", c, place.from,
                                 place.to, side->from, side->to);
                if (side->to <= side->from + 1) {
                    side->map.reset();
                    continue;
                }
            }
            auto score = [&](size_t i, const TimeMap& map) {
                const LineRise rise = RisesUnder(lines.subspan(i, 1), search, map, 1.0).front();
                const double start = map.Time(lines[i].start);
                const double end = map.Time(std::max(lines[i].end, lines[i].start + 1));
                const double body = search.Over(start, end);
                const double before = search.Over(start - kPauseBefore, start);
                // A start the sound hides: speech all through the line and a pause before it.
                const bool spoken = Agrees(rise) || (body >= kSpokenLine && before < kQuietBefore);
                return std::pair{spoken, (Agrees(rise) ? 1.0 : 0.0) + body - before};
            };
            auto agrees = [&](size_t i) {
                return Agrees(RisesUnder(lines.subspan(i, 1), search, *side->map, 1.0).front());
            };
            // Its neighbours away from the cut start where their speech does too: one line lies on
            // speech by chance now and then, a run of them hardly ever.
            auto neighboursAgree = [&](size_t i) {
                size_t agreeing = 0;
                for (size_t k = 1; k <= kNeighbours; ++k) {
                    if (atEnd ? i < side->from + k : i + k >= side->to)
                        return false;
                    agreeing += agrees(atEnd ? i - k : i + k);
                }
                // Where the other side has no map to compare with, all of them.
                return agreeing >= (other ? kNeighboursAgreeing : kNeighbours);
            };
            // How far from its edge towards the cut the other side's speech is still heard: the
            // lines there its map lays on speech, up to two in a row it does not. The cut lies
            // past them however the frames placed it, and a point of this side beyond them.
            std::optional<double> heard;
            const RepairedSide& rest = atEnd ? repair.sides[c + 1] : repair.sides[c];
            std::vector<size_t> others;  // lines of the other side, and those its speech is heard under
            for (size_t i = rest.from; rival && i < rest.to; ++i)
                others.push_back(i);
            if (rival && rest.to > rest.from) {
                size_t misses = 0;
                for (size_t k = 0; misses < kMostMissesHeard; ++k) {
                    if (atEnd ? k >= rest.from + 1 : rest.to - 1 + k >= lines.size())
                        break;
                    const size_t i = atEnd ? rest.from - k : rest.to - 1 + k;
                    if (Agrees(RisesUnder(lines.subspan(i, 1), search, *rival, 1.0).front())) {
                        const double t = rival->Time(lines[i].start);
                        heard = !heard ? t : atEnd ? std::min(*heard, t) : std::max(*heard, t);
                        others.push_back(i);
                        misses = 0;
                    } else {
                        ++misses;
                    }
                }
            }
            // A stretch added to the video lies between the two sides' speech.
            const double added = std::max(0.0, repair.cuts[c].move.value_or(0.0));
            if (Debugging())
                std::fprintf(
                    stderr, "repair: cut %zu %s side %zu-%zu: other %s, rival %s, heard %.2f, added %.1f, %zu others\n",
                    c, atEnd ? "before" : "after", side->from, side->to, other ? "trusted" : "none",
                    rival ? "yes" : "none", heard.value_or(-1), added, others.size());
            auto beyondHeard = [&](size_t i) {
                const double t = side->map->Time(lines[i].start);
                return !heard || (atEnd ? t < *heard - added - kHeardMargin : t > *heard + added + kHeardMargin);
            };
            // Its start lies in the speech of a line of the other side, where that side's map puts
            // it: a line of the other side (or of a stretch missing from the video) lies on the
            // speech of this one's now and then, a start inside a word's pause.
            auto claimed = [&](size_t i) {
                const double at = side->map->Time(lines[i].start);
                return std::any_of(others.begin(), others.end(), [&](size_t j) {
                    return j != i && at >= rival->Time(lines[j].start) - kClaimedWithin &&
                           at <= rival->Time(std::max(lines[j].end, lines[j].start + 1)) + kClaimedWithin;
                });
            };
            // A line the other side's map lays on speech too, as one of its own next to the cut:
            // it belongs to either.
            auto heardThere = [&](size_t i) { return std::find(others.begin(), others.end(), i) != others.end(); };
            auto belongs = [&](size_t i) {
                if (!beyondHeard(i) || !neighboursAgree(i) || claimed(i) || heardThere(i))
                    return false;
                if (!other) {
                    // Nothing to compare with: its start where its speech starts.
                    return agrees(i);
                }
                const auto [spoken, own] = score(i, *side->map);
                const auto [spokenThere, there] = score(i, *other);
                if (Debugging())
                    std::fprintf(stderr, "repair: line %zu at %.2f: %d %.2f, at %.2f: %d %.2f\n", i,
                                 side->map->Time(lines[i].start), spoken, own, other->Time(lines[i].start), spokenThere,
                                 there);
                return agrees(i) && spoken && !spokenThere && own > there;
            };
            // After a stretch missing from the video (or one not measured), the first line that
            // passes near the cut is passed over too: a line of the missing stretch that starts a
            // moment before its end has its rise on this side's first speech, and nothing in the
            // sound tells it from this side's own first line.
            const RepairedCut& cut = repair.cuts[c];
            // So before a stretch added to the video: a line after it lands in the added speech
            // under this side's map, and the first of them lies on it by chance now and then.
            auto mayStraddle = [&](size_t i) {
                const double t = side->map->Time(lines[i].start);
                if (atEnd)
                    return (!cut.move || *cut.move > 0) && t > cut.time - kAddedReach;
                const double nearest = std::max(cut.until, heard.value_or(cut.until));
                return (!cut.move || *cut.move < 0) && t < nearest + kStraddleReach;
            };
            size_t trimmed = 0;
            bool passedOver = false;
            while (side->to > side->from && trimmed < kMostTrimmed) {
                const size_t i = atEnd ? side->to - 1 : side->from;
                if (belongs(i)) {
                    if (passedOver || !mayStraddle(i))
                        break;
                    passedOver = true;
                }
                if (atEnd)
                    --side->to;
                else
                    ++side->from;
                ++trimmed;
            }
            if (Debugging())
                std::fprintf(stderr, "repair: side %zu-%zu, %zu lines without their speech next to cut %zu\n",
                             side->from, side->to, trimmed, c);
            if (side->to - side->from < 2 || trimmed == kMostTrimmed)
                side->map.reset();
        }
    }
    return repair;
}

}  // namespace cuemender
