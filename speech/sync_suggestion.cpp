// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/sync_suggestion.h"

#include "common/error.h"
#include "common/translate.h"
#include "resync/frame_map.h"
#include "speech/cut_repair.h"
#include "speech/cut_search.h"
#include "speech/fit_trust.h"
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

// Turns a subtitle and its video's speech evidence into either two sync points or a reason why
// there are none, and words the outcome for the user. SuggestSyncPoints rejects unusable input,
// sorts the timed lines by start and has one fit judged. A fit that holds throughout and shows no
// cut yields a point near each end. Otherwise the suggestion carries a reason, and where a cut was
// located ProposeRepair adds points for each side that has a map. The describing functions only
// read the finished suggestion.
constexpr size_t kFewestLines = 6;
constexpr double kLeastSpeech = 0.03;   // share of the frames
constexpr double kMostSpeech = 0.92;    // above: sound everywhere, nothing to line up
constexpr float kSpeechFrame = 0.5f;    // evidence of a frame counted as speech
constexpr double kEdgeShare = 1.0 / 3;  // the lines a point may be taken from, at either end
constexpr double kFitProgress = 0.9;    // share of the progress the fit and its cut search take

// Starts from a fresh suggestion, so found stays false and no measurement from an abandoned fit
// travels with the reason.
SyncSuggestion NoFit(std::string reason)
{
    SyncSuggestion suggestion;
    suggestion.reason = std::move(reason);
    return suggestion;
}

// The flag lets a caller tell a stop from a failed fit, since both come back with found false and
// a reason.
SyncSuggestion Cancelled()
{
    SyncSuggestion suggestion = NoFit(translate("SyncSuggestion", "cancelled."));
    suggestion.cancelled = true;
    return suggestion;
}

// Times before zero show as 0:00:00 and the rest round to the nearest second: 3725.4 becomes 3725,
// which prints as 1:02:05. Callers also compare these texts to decide whether two times look
// different to the user.
std::string Clock(double seconds)
{
    const auto whole = static_cast<long>(std::lround(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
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
    // The target frame of every line in the span, not just of the two points, because a pair is
    // judged by where it lands all of them.
    std::vector<int32_t> wanted;
    for (const TimedLine& line : lines)
        wanted.push_back(frameOf(line));
    // The unshifted pair is the fallback: it is returned as it is if each of the 16 candidates
    // fails to define a map.
    std::pair<int32_t, int32_t> best{w1, w2};
    int64_t bestError = std::numeric_limits<int64_t>::max();
    // Zero comes first and only a strictly smaller error replaces the best, so on a tie the pair
    // tried earlier stays. The shifts reach further up than down because the truncation being
    // offset sets lines early.
    for (int32_t d1 : {0, 1, -1, 2}) {
        for (int32_t d2 : {0, 1, -1, 2}) {
            try {
                const FrameMap candidate = MakeFrameMap(w1 + d1, w2 + d2, lines[first].start, lines[last].start);
                int64_t error = 0;
                // Absolute differences keep early and late lines from cancelling: one frame early
                // and one late count as 2, not 0. The 64-bit sum leaves room for many large
                // differences.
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

// The points of a side whose map is trusted: its first and last line in the video, where the map
// puts their starts. None when fewer than two lines of it lie in the video.
std::vector<SuggestedPoint> PointsOfSide(std::span<const TimedLine> lines, const TimeMap& map,
                                         std::span<const double> frameTimes)
{
    const double videoEnd = frameTimes.back();
    // The range is half open and ends at the start time of the last frame, so a line mapped
    // exactly there or later is outside.
    auto inVideo = [&](const TimedLine& line) {
        const double t = map.Time(line.start);
        return t >= frameTimes.front() && t < videoEnd;
    };
    const auto first = std::find_if(lines.begin(), lines.end(), inVideo);
    const auto last = std::find_if(lines.rbegin(), lines.rend(), inVideo);
    // The base of a reverse iterator lies one past the line it refers to, hence the - 1. The test
    // for no line at all must come first: in that case last.base() is the beginning, and stepping
    // back from it would be invalid. A single line inside also ends here, as two different ones
    // are needed.
    if (first == lines.end() || first >= last.base() - 1)
        return {};
    const auto from = static_cast<size_t>(first - lines.begin());
    const auto to = static_cast<size_t>(last.base() - lines.begin());
    // If positions 2 to 5 are the outermost in the video, from is 2 and to is 6, giving four
    // lines. All of them weigh in the choice of frames, though only the outer two become points.
    const std::span<const TimedLine> inside = lines.subspan(from, to - from);
    auto frameOf = [&](const TimedLine& line) { return FrameAtTime(frameTimes, map.Time(line.start) + 1e-6); };
    const auto [firstFrame, lastFrame] = PointFrames(inside, 0, inside.size() - 1, frameOf);
    // Points carry the line's index in the document, which differs from its position in this span.
    return {{inside.front().index, firstFrame}, {inside.back().index, lastFrame}};
}

// The sides of the cuts the fit found, each fitted on its own, and the points of those trusted.
void ProposeRepair(SyncSuggestion& suggestion, std::span<const TimedLine> timed, std::span<const float> speech,
                   const OnsetSearch& search, std::span<const double> frameTimes, const JudgedFit& judged,
                   const std::function<bool(double)>& progress)
{
    const CutRepair repair = RepairCuts(timed, speech, search, frameTimes, judged, progress);
    // Replaces the reason the caller had set and leaves cuts, sides and points empty, so
    // DescribeRepair falls back to the plain description.
    if (repair.repeats) {
        suggestion.reason = translate("SyncSuggestion",
                                      "the lines follow the speech as well in more than one place (the sound repeats "
                                      "itself): nothing tells which is right.");
        return;
    }
    // Without a separate cut to work on, the reason already set by the caller stands.
    if (repair.cuts.empty())
        return;
    // One side without points is enough to make this false, even a side that holds no lines.
    bool every = true;
    for (const RepairedSide& side : repair.sides) {
        SuggestedSide proposed;
        proposed.lines = side.to - side.from;
        // An empty side has no line to name, and side.to - 1 would not refer to one of its own.
        // The lines are in time order here, so the document index of the earliest may be larger
        // than that of the latest.
        if (proposed.lines > 0) {
            proposed.firstLine = timed[side.from].index;
            proposed.lastLine = timed[side.to - 1].index;
        }
        if (side.map)
            proposed.points = PointsOfSide(timed.subspan(side.from, side.to - side.from), *side.map, frameTimes);
        every = every && !proposed.points.empty();
        // The points are copied into the joint list before the side is moved away on the next
        // line; the other order would read a moved-from side.
        suggestion.points.insert(suggestion.points.end(), proposed.points.begin(), proposed.points.end());
        suggestion.sides.push_back(std::move(proposed));
    }
    for (const RepairedCut& cut : repair.cuts) {
        // Cut times are on the file's clock and are made relative to the first frame: with a first
        // frame at 1.5 s, a cut at 61.5 s is reported at 60 s.
        SuggestedCut named{cut.time - frameTimes.front(), cut.until - frameTimes.front(), std::nullopt};
        // The two signs run opposite ways: a positive move means a stretch added to the video, a
        // positive missingSeconds one missing from it. A move of 12 is therefore stored as -12,
        // and an unknown move stays empty.
        if (cut.move)
            named.missingSeconds = -*cut.move;
        suggestion.cuts.push_back(named);
    }
    suggestion.repaired = every;
}

}  // namespace

SyncSuggestion SuggestSyncPoints(std::span<const std::string> lines, const SpeechTrack& track,
                                 std::span<const double> frameTimes, const std::function<bool(double)>& progress)
{
    std::vector<TimedLine> timed = TimedLines(lines);
    if (timed.size() < kFewestLines)
        return NoFit("the subtitle has too few timed lines.");
    // The front and back of frameTimes are read further down without another check, so this must
    // return before them.
    if (frameTimes.size() < 2 || track.voiced.empty())
        return NoFit("the video has no sound to compare with.");
    // The evidence is kept in two forms: per 10 ms step for the onset search, and per video frame
    // for the speech share and for judging the fit.
    const std::vector<float> evidence = SpeechEvidence(track);
    const std::vector<float> speech = EvidencePerFrame(track, evidence, frameTimes);
    // A frame at exactly the threshold counts as speech. With 600 such frames of 30000 the share
    // is 0.02, below the least accepted, and no fit is tried.
    const auto voiced = std::count_if(speech.begin(), speech.end(), [](float e) { return e >= kSpeechFrame; });
    const double speechShare = static_cast<double>(voiced) / static_cast<double>(speech.size());
    if (speechShare < kLeastSpeech)
        return NoFit("the sound has too little speech.");
    if (speechShare > kMostSpeech)
        return NoFit("the sound is busy throughout (music or noise), no speech stands out.");

    // A stray frame number far past any length the video allows would only stretch the
    // correlation over empty frames.
    const auto reach = static_cast<int64_t>(speech.size()) * 4 + 100000;
    // For 1000 frames of video the limit is 104000 in either direction. Widening to 64 bits before
    // taking the absolute value matters, as the lowest 32-bit number has no positive counterpart.
    std::erase_if(timed, [&](const TimedLine& line) {
        return std::abs(static_cast<int64_t>(line.start)) > reach || std::abs(static_cast<int64_t>(line.end)) > reach;
    });
    // Counted again because the filter above may have taken lines away.
    if (timed.size() < kFewestLines)
        return NoFit("the subtitle has too few timed lines.");
    // Everything below takes the front and back of the list as the start and end of the subtitle
    // in time, which document order does not guarantee. Lines with equal starts keep their
    // document order.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const TimedLine& a, const TimedLine& b) { return a.start < b.start; });

    const OnsetSearch search(evidence, track.origin);
    JudgedFit judged;
    try {
        // Half of this work reports as 0.45, leaving room before the final 1.0. Without a callback
        // the answer is to go on.
        judged = JudgeFit(timed, speech, search, frameTimes, true,
                          [&](double done) { return !progress || progress(done * kFitProgress); });
    } catch (const FitCancelled&) {
        return Cancelled();
    }
    const TimeMap& map = judged.map;
    const Agreement& agreement = judged.agreement;
    const std::optional<CutGuess>& cut = judged.cut;

    // The measurements are filled in before the verdict, so a suggestion that ends with a reason
    // below still carries its scale, offset and shares.
    SyncSuggestion suggestion;
    suggestion.scale = map.fit.scale;
    suggestion.rates = MatchRatePair(map.fit.scale);
    // The fitted offset is in video frames and the rate turns it into seconds: 48 frames at 24 per
    // second are 2 s.
    suggestion.offsetSeconds = map.fit.offset / map.rate;
    suggestion.explained = agreement.Share();
    suggestion.chance = agreement.chance;
    suggestion.within = map.within;
    suggestion.byHand = LooksTimedByHand(map);
    suggestion.scatter = map.spread;
    suggestion.onSpeech = judged.coverage.onSpeech;
    suggestion.onSpeechByChance = judged.coverage.onSpeechByChance;
    // Returns a new suggestion without the measurements above, since they describe just one of
    // several equally good places.
    if (judged.ambiguous)
        return NoFit(
            "the lines follow the speech as well in more than one place (the sound repeats itself): "
            "nothing tells which is right.");
    const bool whole = judged.everyPart;
    const bool strong = judged.strong;
    // A located cut rules out the two-point answer even when every part follows the fit.
    if (!whole || cut) {
        if (cut) {
            suggestion.cutSeconds = cut->time - frameTimes.front();
            suggestion.cutUntilSeconds = cut->until - frameTimes.front();
            // A stretch of a second or more where the cut may lie is shown as it is.
            const bool stretch = Clock(*suggestion.cutSeconds) != Clock(*suggestion.cutUntilSeconds);
            const std::string at = Clock(*suggestion.cutSeconds);
            // The displayed texts decide the wording: 59.6 and 60.3 both read 0:01:00 and give
            // "near", while 60.4 and 60.6 read a second apart and give "between".
            const std::string near = stretch ? Filled(translate("SyncSuggestion", "between %1 and %2"),
                                                      {at, Clock(*suggestion.cutUntilSeconds)})
                                             : Filled(translate("SyncSuggestion", "near %1"), {at});
            // With a known move its sign picks the sentence and only its size is printed: -12.4
            // reads as about 12 s missing. Without one, the sentence names the side that follows
            // the speech, bounded by the earliest cut time when that is the part before and by the
            // latest when it is the part after.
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
        // Runs after the reason is set, because the repair may replace it. A stop during the
        // repair discards the whole suggestion, including the cut already named.
        if (cut) {
            try {
                ProposeRepair(suggestion, timed, speech, search, frameTimes, judged, progress);
            } catch (const FitCancelled&) {
                return Cancelled();
            }
        }
        // found stays false here even when the repair covered every side; callers tell a repair by
        // its points.
        return suggestion;
    }

    // The points: a line near either end that starts where the speech rises, put where the map
    // puts its start.
    const std::vector<LineRise> rises = RisesUnder(timed, search, map, 1.0);
    const double videoEnd = frameTimes.back();
    // Indexes rises and timed alike, so both must stay in the same order. A line qualifies when
    // its rise agrees with the map and its expected time lies in the video, before the start of
    // the last frame.
    auto usable = [&](size_t i) {
        return Agrees(rises[i]) && rises[i].expected >= frameTimes.front() && rises[i].expected < videoEnd;
    };
    // With 20 lines this is 6, so the first point comes from positions 0 to 5 and the last from 14
    // to 19.
    const auto edge = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(timed.size()) * kEdgeShare));
    // Each search runs inwards from its end and stops at the first usable line, which keeps the
    // two points as far apart as possible.
    std::optional<size_t> first;
    for (size_t i = 0; i < edge && !first; ++i)
        if (usable(i))
            first = i;
    std::optional<size_t> last;
    // i stays one above the position it tests, so the unsigned counter can run down without
    // passing below zero.
    for (size_t i = timed.size(); i > timed.size() - edge && !last; --i)
        if (usable(i - 1))
            last = i - 1;
    if (!first || !last || *first >= *last) {
        suggestion.reason =
            translate("SyncSuggestion", "no clear start of speech lies under a line near the start and the end.");
        return suggestion;
    }
    // Lines timed by a person are put where their rises lie, taken robustly.
    const TimeMap placed = PlaceScatteredLines(timed, search, map);
    auto frameOf = [&](const TimedLine& line) {
        // The frame shown at the mapped start; a hair later so a start on a frame's edge keeps it.
        return FrameAtTime(frameTimes, placed.Time(line.start) + 1e-6);
    };
    // The two chosen lines define each candidate map, but the error is taken over all the timed
    // lines.
    const auto [firstFrame, lastFrame] = PointFrames(timed, *first, *last, frameOf);
    // The last chance to stop: a callback that returns false here still discards the finished
    // points.
    if (progress && !progress(1.0))
        return Cancelled();
    // Set only once both points exist and the last progress call has passed.
    suggestion.found = true;
    // Replaces the offset of the judged fit, so the one reported belongs to the map that placed
    // the points.
    suggestion.offsetSeconds = placed.fit.offset / placed.rate;
    suggestion.first = {timed[*first].index, firstFrame};
    suggestion.last = {timed[*last].index, lastFrame};
    return suggestion;
}

namespace {

// A cut in the words of DescribeRepair.
std::string DescribeCut(const SuggestedCut& cut)
{
    const std::string at = Clock(cut.seconds);
    const std::string until = Clock(cut.untilSeconds);
    const bool stretch = at != until;
    // The length is unknown, so the wording leaves open whether the stretch is missing or added.
    if (!cut.missingSeconds)
        return stretch
                   ? Filled(translate("SyncSuggestion", "a stretch missing or added between %1 and %2 of the video"),
                            {at, until})
                   : Filled(translate("SyncSuggestion", "a stretch missing or added near %1 of the video"), {at});
    // Only the size is printed and the sign chooses between missing and added: -12.4 reads as 12 s
    // added.
    const std::string seconds = std::to_string(std::lround(std::abs(*cut.missingSeconds)));
    if (*cut.missingSeconds > 0)
        return stretch ? Filled(translate("SyncSuggestion", "%1 s missing between %2 and %3 of the video"),
                                {seconds, at, until})
                       : Filled(translate("SyncSuggestion", "%1 s missing near %2 of the video"), {seconds, at});
    return stretch
               ? Filled(translate("SyncSuggestion", "%1 s added between %2 and %3 of the video"), {seconds, at, until})
               : Filled(translate("SyncSuggestion", "%1 s added near %2 of the video"), {seconds, at});
}

}  // namespace

std::string DescribeRepair(const SyncSuggestion& suggestion)
{
    // Points exist only after a repair that gave some side a map, so a plain find or a failure is
    // described the usual way.
    if (suggestion.points.empty())
        return DescribeSuggestion(suggestion);
    std::string cuts;
    // Joins from the left, passing the text so far as %1: three cuts become "a; b" and then "a; b;
    // c". The separator itself can be translated.
    for (size_t i = 0; i < suggestion.cuts.size(); ++i)
        cuts = i == 0 ? DescribeCut(suggestion.cuts[i])
                      : Filled(translate("SyncSuggestion", "%1; %2"), {cuts, DescribeCut(suggestion.cuts[i])});
    // The same count picks the sentence and its arguments, and the two choices must agree: the
    // singular text has one field, the plural two.
    std::string text = Filled(suggestion.cuts.size() == 1 ? translate("SyncSuggestion", "The film has a cut: %1.")
                                                          : translate("SyncSuggestion", "The film has %1 cuts: %2."),
                              suggestion.cuts.size() == 1
                                  ? std::initializer_list<std::string>{cuts}
                                  : std::initializer_list<std::string>{std::to_string(suggestion.cuts.size()), cuts});
    size_t trusted = 0;
    for (const SuggestedSide& side : suggestion.sides)
        trusted += !side.points.empty();
    // A trusted side gives exactly two points, so two trusted sides of three read as 4 points for
    // 2 of its 3 parts.
    text +=
        " " + Filled(translate("SyncSuggestion", "Each part was fitted on its own: %1 points for %2 of its %3 parts."),
                     {std::to_string(suggestion.points.size()), std::to_string(trusted),
                      std::to_string(suggestion.sides.size())});
    // Sides without lines are passed over, having no range to name, though they count among the
    // parts above. Document indexes start at 0 and the numbers shown at 1.
    for (const SuggestedSide& side : suggestion.sides)
        if (side.points.empty() && side.lines > 0)
            text += " " + Filled(translate("SyncSuggestion",
                                           "Lines %1 to %2 follow no map that can be trusted: no points for them."),
                                 {std::to_string(side.firstLine + 1), std::to_string(side.lastLine + 1)});
    text += " " + (suggestion.repaired ? translate("SyncSuggestion", "Check every point, then convert.")
                                       : translate("SyncSuggestion", "Check every point and add the missing ones."));
    return text;
}

std::string DescribeSuggestion(const SyncSuggestion& suggestion)
{
    if (!suggestion.found)
        return Filled(translate("SyncSuggestion", "No fit found that can be trusted: %1"), {suggestion.reason});
    // The texts go through the translation as printf formats: a translation keeps each %-field.
    char scale[160];
    // Equal rates must be tested before the general pair, or they would read as a change from a
    // rate to itself. The bare scale is left for fits that match no known pair.
    if (suggestion.rates && suggestion.rates->subtitle == suggestion.rates->video)
        std::snprintf(scale, sizeof scale, "%s", translate("SyncSuggestion", "same frame rate").c_str());
    else if (suggestion.rates)
        std::snprintf(scale, sizeof scale, translate("SyncSuggestion", "frame rate %g to %g fps").c_str(),
                      suggestion.rates->subtitle, suggestion.rates->video);
    else
        std::snprintf(scale, sizeof scale, translate("SyncSuggestion", "scale %.5f").c_str(), suggestion.scale);
    char text[800];
    // Returns its own sentence, based on the time the lines spend on speech rather than on how
    // many starts match.
    if (suggestion.byHand) {
        // Starts a person set scatter: how sure is how far the lines' spans lie on speech, against
        // the same lines moved elsewhere in this sound.
        std::snprintf(
            text, sizeof text,
            translate("SyncSuggestion",
                      "Found %s, offset %+.2f s. The lines look timed by hand: their starts scatter by about "
                      "%.2f s around the speech, a little before it as usual. Laid this way, the lines lie on "
                      "speech %.0f%% of their time, against %.0f%% when they are moved elsewhere in the "
                      "sound. Check both points, then convert as usual.")
                .c_str(),
            scale, suggestion.offsetSeconds, suggestion.scatter, suggestion.onSpeech * 100,
            suggestion.onSpeechByChance * 100);
        return text;
    }
    // How sure: the lines that begin where speech begins, against the lines the same subtitle
    // would have there if it belonged to another stretch of this sound.
    const std::string byHand =
        suggestion.byHand
            ? " " + translate("SyncSuggestion", "(the lines look timed by hand, a little before the speech as usual)")
            : "";
    // Shares are stored from 0 to 1 and shown as percentages: 0.82 prints as 82%. The floor of
    // 0.01 keeps a very small tolerance from printing as 0.00 s.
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
