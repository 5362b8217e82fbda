// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sharpens a fit of the lines to the speech: every line's start is looked for as a rise of the
// speech evidence near where the fit puts it, and a straight line through the rises found gives
// the scale and offset to a fraction of a frame, where the correlation gives them to a frame. The
// same search tells how many lines start where the map says, against how many do so under maps
// moved by a few seconds: what chance gives on this sound at its share of speech.

#include "speech/line_fit.h"
#include "speech/timed_lines.h"

#include <span>
#include <vector>

namespace cuemender {

// How close a line's start must lie to its rise to agree, when the lines start where their speech
// does (and the least for any subtitle).
inline constexpr double kAgreeWithin = 0.06;

// The map in seconds: a subtitle frame s starts at video time start + (scale * s + offset) / rate.
struct TimeMap {
    LineFit fit;
    double rate = 25;  // video frames per second
    double start = 0;  // time of video frame 0 on the file's clock
    // How the lines were timed, as the rises under them tell: a person sets a line's start a
    // little before its speech (`lead` seconds) and scatters the starts around that; a line agrees
    // with the map when its rise lies within `within` seconds of where the map expects it.
    double lead = 0;
    double within = kAgreeWithin;
    double spread = 0;  // of the rises around where the map expects them (standard deviation, robust)
    // Seconds the rises of scattered lines lie before their speech starts on average: the map puts
    // the lines that much later than their rises say.
    double risesEarly = 0;

    double Time(double subtitleFrame) const { return start + (fit.scale * subtitleFrame + fit.offset) / rate; }
};

// Whether the lines' starts scatter around their rises as a person's in-times do (the map then
// keeps at least half of the lead a person gives a line).
bool LooksTimedByHand(const TimeMap& map);

// Rises of the speech evidence (per 10 ms step from `origin` seconds on).
class OnsetSearch {
public:
    OnsetSearch(std::span<const float> evidence, double origin);

    struct Rise {
        double time = 0;    // seconds
        double height = 0;  // evidence after minus before, -1..1
    };
    // The highest rise within `reach` seconds of `expected`, comparing `after` seconds of evidence
    // after it with `before` seconds before it.
    Rise Near(double expected, double reach, double before, double after) const;
    // The same for the deepest fall: evidence before minus after (its `height` positive).
    Rise FallNear(double expected, double reach, double before, double after) const;
    // The mean evidence from `from` to `to` seconds.
    double Over(double from, double to) const;
    // The mean evidence of the whole track.
    double Average() const;

private:
    double Mean(int64_t from, int64_t to) const;  // steps, clamped to the track
    // The step where `sign` times (evidence after minus before) is highest.
    Rise Strongest(double expected, double reach, double before, double after, double sign) const;

    std::vector<double> sums_;  // sums_[i]: evidence of steps before i
    double origin_;
};

struct LineRise {
    size_t line;      // index into the lines
    double expected;  // seconds: where the map expects the line's speech to rise
    OnsetSearch::Rise rise;
    double within = kAgreeWithin;  // the map's
};

// The rise near every line's start under `map` (lines sorted by start), looked for `map.lead`
// seconds after the start.
std::vector<LineRise> RisesUnder(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map,
                                 double reach);

// Whether a rise is where the map put its line.
bool Agrees(const LineRise& rise);

// Refits `map` on the rises that agree with it, tightening the search twice. A scale within reach
// of a common frame-rate change is taken as that change. Returns `map` when too few lines rise.
// How far the rises scatter around the map tells how the lines were timed: when they scatter as
// a person's in-times do, the search stays as wide as the scatter, the map keeps the lead a person
// usually gives a line, and a line agrees within the scatter (chance is judged the same way).
TimeMap RefineOnRises(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map);

// Where the lines of a map whose starts scatter as a person's do are best put: at the map's scale,
// moved to the centre of their rises taken robustly (a line a second off, or a rise found on other
// speech, does not move it), and later by what the rises lie early on average. `map` as it is
// for lines that start where their speech does. Used for the points only: the fit is judged on
// `map`.
TimeMap PlaceScatteredLines(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map);

struct Agreement {
    size_t lines = 0;
    size_t agreeing = 0;
    double chance = 0;  // share agreeing under maps moved away by seconds, on average
    double Share() const { return lines ? static_cast<double>(agreeing) / static_cast<double>(lines) : 0; }
    // How far the agreeing lines stand above chance, in standard deviations of a binomial count.
    double Strength() const;
};

Agreement AgreementOf(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map);

// How well the lines cover the speech under a map, whatever the scatter of their starts: every
// line scores for a rise near where the map expects it (weighted by how far it lies, in the map's
// scatter), for the speech its span lies on and for the quiet of the pause before it, each
// against the sound's average. The same score under maps moved away by seconds is what chance
// gives on this sound, with the same lines and so the same scatter.
struct Coverage {
    double score = 0;   // per line
    double chance = 0;  // mean per line under the moved maps
    double spread = 0;  // standard deviation of the moved maps' scores
    // The mean speech evidence (0..1) over the lines' spans, under the map and under the moved maps:
    // how much of the lines' time lies on speech, in words a user reads.
    double onSpeech = 0;
    double onSpeechByChance = 0;
    // How far the map's score stands above chance, in standard deviations of the moved maps'.
    double Strength() const { return spread > 0 ? (score - chance) / spread : 0; }
};

Coverage CoverageOf(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map);

// Every line's part of the coverage score (its mean is CoverageOf's `score`), without chance.
std::vector<double> CoverScores(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map);

// For lines whose starts scatter as a person's do, which tell the scale only roughly: of the
// common frame-rate changes near `map`'s scale, the one whose refined map the rises follow best.
// `map` as it is for lines that start where their speech does.
TimeMap ChooseRateOfScatteredLines(std::span<const TimedLine> lines, const OnsetSearch& search, const TimeMap& map);

}  // namespace cuemender
