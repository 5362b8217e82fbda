// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/sync_suggestion.h"

#include "common/error.h"
#include "common/translate.h"
#include "resync/frame_map.h"
#include "speech/cut_search.h"
#include "speech/onset_fit.h"
#include "speech/speech_evidence.h"
#include "speech/speech_frames.h"
#include "speech/timed_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace cuemender {

namespace {

constexpr size_t kFewestLines = 6;
constexpr double kLeastSpeech = 0.03;    // share of the frames
constexpr double kMostSpeech = 0.92;     // above: sound everywhere, nothing to line up
constexpr float kSpeechFrame = 0.5f;     // evidence of a frame counted as speech
constexpr double kLeastAgreeing = 0.25;  // share of the lines starting where the map says
constexpr double kLeastAbove = 0.15;     // ... above the share chance gives
constexpr double kLeastStrength = 6;     // ... in standard deviations of chance
constexpr size_t kParts = 4;             // every part of the subtitle must follow the map
constexpr double kLeastPartStrength = 3;
constexpr double kLeastPartShare = 0.4;  // of the share agreeing over the whole subtitle
constexpr double kEdgeShare = 1.0 / 3;   // the lines a point may be taken from, at either end
constexpr double kFitProgress = 0.6;     // share of the progress the first correlation takes
constexpr double kLeastCutGain = 4;      // lines two maps explain beyond a whole fit, to call it a cut
// Lines timed by a person, judged by how they cover the speech:
constexpr double kMostScatter = 0.5;       // seconds (standard deviation) of the starts around their rises
constexpr double kLeastCoverStrength = 6;  // standard deviations of the moved maps' coverage
constexpr double kLeastLooseStrength = 4;  // of the lines agreeing within the scatter, above chance
constexpr double kLeastPartCoverStrength = 2;
constexpr size_t kEndLines = 8;  // lines at either end that must cover the speech too
constexpr double kLeastEndCoverStrength = 1;

double VideoRate(std::span<const double> frameTimes)
{
    const double span = frameTimes.back() - frameTimes.front();
    return span > 0 ? static_cast<double>(frameTimes.size() - 1) / span : 25;
}

SyncSuggestion NoFit(std::string reason)
{
    SyncSuggestion suggestion;
    suggestion.reason = std::move(reason);
    return suggestion;
}

SyncSuggestion Cancelled()
{
    SyncSuggestion suggestion = NoFit(translate("SyncSuggestion", "cancelled."));
    suggestion.cancelled = true;
    return suggestion;
}

std::string Clock(double seconds)
{
    const auto whole = static_cast<long>(std::lround(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

bool Debugging()
{
    return std::getenv("CUEMENDER_SPEECH_DEBUG") != nullptr;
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

// The conversion through two points truncates twice (the offset to a whole subtitle frame, every
// converted frame to a whole video frame), which sets every line up to two frames early. Of the
// frames next to where the map puts the two lines, the pair whose conversion lands the lines
// nearest to where the map puts them.
template <class FrameOf>
std::pair<int32_t, int32_t> PointFrames(std::span<const TimedLine> lines, size_t first, size_t last, FrameOf frameOf)
{
    const int32_t w1 = frameOf(lines[first]);
    const int32_t w2 = frameOf(lines[last]);
    std::vector<int32_t> wanted;
    for (const TimedLine& line : lines)
        wanted.push_back(frameOf(line));
    std::pair<int32_t, int32_t> best{w1, w2};
    int64_t bestError = std::numeric_limits<int64_t>::max();
    for (int32_t d1 : {0, 1, -1, 2}) {
        for (int32_t d2 : {0, 1, -1, 2}) {
            try {
                const FrameMap candidate = MakeFrameMap(w1 + d1, w2 + d2, lines[first].start, lines[last].start);
                int64_t error = 0;
                for (size_t i = 0; i < lines.size(); ++i)
                    error += std::abs(static_cast<int64_t>(MapFrame(candidate, lines[i].start)) - wanted[i]);
                if (error < bestError) {
                    bestError = error;
                    best = {w1 + d1, w2 + d2};
                }
            } catch (const Error&) {
                // Points that define no map: not a candidate.
            }
        }
    }
    return best;
}

}  // namespace

SyncSuggestion SuggestSyncPoints(std::span<const std::string> lines, const SpeechTrack& track,
                                 std::span<const double> frameTimes, const std::function<bool(double)>& progress)
{
    std::vector<TimedLine> timed = TimedLines(lines);
    if (timed.size() < kFewestLines)
        return NoFit("the subtitle has too few timed lines.");
    if (frameTimes.size() < 2 || track.voiced.empty())
        return NoFit("the video has no sound to compare with.");
    const std::vector<float> evidence = SpeechEvidence(track);
    const std::vector<float> speech = EvidencePerFrame(track, evidence, frameTimes);
    const auto voiced = std::count_if(speech.begin(), speech.end(), [](float e) { return e >= kSpeechFrame; });
    const double speechShare = static_cast<double>(voiced) / static_cast<double>(speech.size());
    if (speechShare < kLeastSpeech)
        return NoFit("the sound has too little speech.");
    if (speechShare > kMostSpeech)
        return NoFit("the sound is busy throughout (music or noise), no speech stands out.");

    // A stray frame number far past any length the video allows would only stretch the
    // correlation over empty frames.
    const auto reach = static_cast<int64_t>(speech.size()) * 4 + 100000;
    std::erase_if(timed, [&](const TimedLine& line) {
        return std::abs(static_cast<int64_t>(line.start)) > reach || std::abs(static_cast<int64_t>(line.end)) > reach;
    });
    if (timed.size() < kFewestLines)
        return NoFit("the subtitle has too few timed lines.");
    std::stable_sort(timed.begin(), timed.end(),
                     [](const TimedLine& a, const TimedLine& b) { return a.start < b.start; });

    LineFit coarse;
    try {
        coarse =
            FitLinesToSpeech(timed, speech, [&](double done) { return !progress || progress(done * kFitProgress); });
    } catch (const FitCancelled&) {
        return Cancelled();
    }
    const OnsetSearch search(evidence, track.origin);
    const TimeMap map = ChooseRateOfScatteredLines(
        timed, search, RefineOnRises(timed, search, {coarse, VideoRate(frameTimes), frameTimes.front()}));
    const Agreement agreement = AgreementOf(timed, search, map);

    SyncSuggestion suggestion;
    suggestion.scale = map.fit.scale;
    suggestion.rates = MatchRatePair(map.fit.scale);
    suggestion.offsetSeconds = map.fit.offset / map.rate;
    suggestion.explained = agreement.Share();
    suggestion.chance = agreement.chance;
    suggestion.within = map.within;
    suggestion.byHand = map.lead >= 0.05;
    const bool exact = agreement.Share() >= kLeastAgreeing && agreement.Share() >= agreement.chance + kLeastAbove &&
                       agreement.Strength() >= kLeastStrength;
    bool whole = exact && EveryPartFollows(timed, search, map, agreement.Share());
    // Starts scattered as a person sets them agree only loosely, as they would here and there by
    // chance: how the lines cover the speech tells them from chance.
    const Coverage coverage = CoverageOf(timed, search, map);
    // Scattered starts tell the scale only roughly: they are trusted at a common frame-rate change
    // only (a map stretched over a cut lies between those).
    const bool covers = map.spread <= kMostScatter && MatchRatePair(map.fit.scale, 1e-9) &&
                        coverage.Strength() >= kLeastCoverStrength &&
                        agreement.Share() >= agreement.chance + kLeastAbove &&
                        agreement.Strength() >= kLeastLooseStrength;
    if (!whole && covers)
        whole = EveryPartCovers(timed, search, map) && BothEndsCover(timed, search, map);
    const bool strong = exact || covers;
    if (Debugging())
        std::fprintf(stderr,
                     "speech fit: scale %.6f offset %.3f s, scatter %.3f s, lead %.3f s, within %.3f s, "
                     "%zu/%zu lines agree (%.0f%%), chance %.0f%%, strength %.1f, every part %d\n",
                     map.fit.scale, suggestion.offsetSeconds, map.spread, map.lead, map.within, agreement.agreeing,
                     agreement.lines, agreement.Share() * 100, agreement.chance * 100, agreement.Strength(), whole);
    if (Debugging())
        std::fprintf(stderr, "coverage %.3f, chance %.3f, spread %.3f: strength %.1f\n", coverage.score,
                     coverage.chance, coverage.spread, coverage.Strength());
    std::optional<CutGuess> cut;
    try {
        cut = FindCut(timed, speech, search, map, whole,
                      [&](double done) { return !progress || progress(kFitProgress + (1 - kFitProgress) * done); });
    } catch (const FitCancelled&) {
        return Cancelled();
    }
    // A map every part follows may still bridge a cut near one end, where a quarter of the lines
    // holds both sides of it: two maps that lay clearly more lines on speech tell the cut.
    if (whole && cut && Debugging())
        std::fprintf(stderr, "cut under a whole fit: gain %.0f\n", cut->gain);
    if (whole && (!cut || !cut->move || cut->gain < kLeastCutGain))
        cut.reset();
    if (!whole || cut) {
        if (cut) {
            suggestion.cutSeconds = cut->time - frameTimes.front();
            suggestion.cutUntilSeconds = cut->until - frameTimes.front();
            // A stretch of a second or more where the cut may lie is shown as it is.
            const bool stretch = Clock(*suggestion.cutSeconds) != Clock(*suggestion.cutUntilSeconds);
            const std::string at = Clock(*suggestion.cutSeconds);
            const std::string near = stretch ? Filled(translate("SyncSuggestion", "between %1 and %2"),
                                                      {at, Clock(*suggestion.cutUntilSeconds)})
                                             : Filled(translate("SyncSuggestion", "near %1"), {at});
            if (cut->move)
                suggestion.reason = Filled(
                    *cut->move > 0 ? translate("SyncSuggestion",
                                               "no single map fits the whole subtitle: a cut (a stretch added to "
                                               "the video, about %1 s) is likely %2 of the video. Check there.")
                                   : translate("SyncSuggestion",
                                               "no single map fits the whole subtitle: a cut (a stretch missing "
                                               "from the video, about %1 s) is likely %2 of the video. Check there."),
                    {std::to_string(std::lround(std::abs(*cut->move))), near});
            else if (cut->beforeFollows)
                suggestion.reason =
                    Filled(translate("SyncSuggestion",
                                     "the subtitle's lines follow the speech up to %1 of the video and not after it: "
                                     "a cut is likely %2 (or music or noise hides the speech from there on). Check "
                                     "there."),
                           {at, near});
            else
                suggestion.reason =
                    Filled(translate("SyncSuggestion",
                                     "the subtitle's lines follow the speech from %1 of the video on and not before "
                                     "it: a cut is likely %2 (or music or noise hides the speech before it). Check "
                                     "there."),
                           {Clock(*suggestion.cutUntilSeconds), near});
        } else if (strong) {
            suggestion.reason = translate("SyncSuggestion",
                                          "the subtitle's lines follow the speech in parts only (the film may have a "
                                          "cut, or music or noise hides the speech in places).");
        } else {
            suggestion.reason = translate("SyncSuggestion",
                                          "the subtitle's lines do not follow the speech (music or noise may hide it, "
                                          "or the subtitle belongs to another film).");
        }
        return suggestion;
    }

    // The points: a line near either end that starts where the speech rises, put where the map
    // puts its start.
    const std::vector<LineRise> rises = RisesUnder(timed, search, map, 1.0);
    const double videoEnd = frameTimes.back();
    auto usable = [&](size_t i) {
        return Agrees(rises[i]) && rises[i].expected >= frameTimes.front() && rises[i].expected < videoEnd;
    };
    const auto edge = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(timed.size()) * kEdgeShare));
    std::optional<size_t> first;
    for (size_t i = 0; i < edge && !first; ++i)
        if (usable(i))
            first = i;
    std::optional<size_t> last;
    for (size_t i = timed.size(); i > timed.size() - edge && !last; --i)
        if (usable(i - 1))
            last = i - 1;
    if (!first || !last || *first >= *last) {
        suggestion.reason =
            translate("SyncSuggestion", "no clear start of speech lies under a line near the start and the end.");
        return suggestion;
    }
    auto frameOf = [&](const TimedLine& line) {
        // The frame shown at the mapped start; a hair later so a start on a frame's edge keeps it.
        return FrameAtTime(frameTimes, map.Time(line.start) + 1e-6);
    };
    const auto [firstFrame, lastFrame] = PointFrames(timed, *first, *last, frameOf);
    if (progress && !progress(1.0))
        return Cancelled();
    suggestion.found = true;
    suggestion.first = {timed[*first].index, firstFrame};
    suggestion.last = {timed[*last].index, lastFrame};
    return suggestion;
}

std::string DescribeSuggestion(const SyncSuggestion& suggestion)
{
    if (!suggestion.found)
        return Filled(translate("SyncSuggestion", "No fit found that can be trusted: %1"), {suggestion.reason});
    // The texts go through the translation as printf formats: a translation keeps each %-field.
    char scale[160];
    if (suggestion.rates && suggestion.rates->subtitle == suggestion.rates->video)
        std::snprintf(scale, sizeof scale, "%s", translate("SyncSuggestion", "same frame rate").c_str());
    else if (suggestion.rates)
        std::snprintf(scale, sizeof scale, translate("SyncSuggestion", "frame rate %g to %g fps").c_str(),
                      suggestion.rates->subtitle, suggestion.rates->video);
    else
        std::snprintf(scale, sizeof scale, translate("SyncSuggestion", "scale %.5f").c_str(), suggestion.scale);
    // How sure: the lines that begin where speech begins, against the lines the same subtitle
    // would have there if it belonged to another stretch of this sound.
    const std::string byHand =
        suggestion.byHand
            ? " " + translate("SyncSuggestion", "(the lines look timed by hand, a little before the speech as usual)")
            : "";
    char text[800];
    std::snprintf(
        text, sizeof text,
        translate("SyncSuggestion",
                  "Found %s, offset %+.2f s: %.0f%% of the subtitle's lines begin within %.2f s of a start of "
                  "speech, against %.0f%% when they are moved elsewhere in the sound%s. "
                  "Check both points, then convert as usual.")
            .c_str(),
        scale, suggestion.offsetSeconds, suggestion.explained * 100, std::max(0.01, suggestion.within),
        suggestion.chance * 100, byHand.c_str());
    return text;
}

}  // namespace cuemender
