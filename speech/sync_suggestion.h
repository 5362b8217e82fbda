// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Proposes the two sync points from the sound: after fitting the subtitle's lines to the speech,
// a line near the start and one near the end whose start falls on a clear speech onset, each with
// the video frame of that onset.

#include "speech/line_fit.h"
#include "speech/voice_activity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cuemender {

struct SuggestedPoint {
    int32_t line = 0;   // index in the document
    int32_t frame = 0;  // wanted video frame
};

// A cut the suggestion found: a stretch missing from the video or added to it.
struct SuggestedCut {
    double seconds = 0;                    // video time it lies at, from the first frame (the earliest it may lie)
    double untilSeconds = 0;               // ... and the latest
    std::optional<double> missingSeconds;  // > 0: missing from the video; < 0: added to it; none: unknown
};

// The lines between two cuts (or a cut and an end), and the points that re-time them.
struct SuggestedSide {
    int32_t firstLine = 0;  // index in the document of its earliest line
    int32_t lastLine = 0;   // ... and of its latest
    size_t lines = 0;
    // Its first and last line with the video frame its own map gives each; none when that map
    // cannot be trusted.
    std::vector<SuggestedPoint> points;
};

struct SyncSuggestion {
    bool found = false;
    std::string reason;  // why no fit is trusted, when !found
    SuggestedPoint first;
    SuggestedPoint last;
    double scale = 1;               // video frames per subtitle frame
    std::optional<RatePair> rates;  // when the scale is a common frame-rate change
    double offsetSeconds = 0;       // video time of subtitle frame 0
    double explained = 0;           // share of the lines that start where speech starts (within `within`)
    double chance = 0;              // ... for the same lines moved elsewhere on this sound
    double within = 0;              // seconds: how close to a start of speech counts
    bool byHand = false;            // the starts scatter as a person's in-times do; the map keeps their lead
    double scatter = 0;             // seconds (standard deviation) the starts scatter around the speech's
    double onSpeech = 0;            // share of the lines' time that lies on speech (0..1)
    double onSpeechByChance = 0;    // ... for the same lines moved elsewhere on this sound
    bool cancelled = false;         // the fit was stopped by its progress callback
    // When no single map fits: the video times a likely cut lies between (cutSeconds the earliest).
    std::optional<double> cutSeconds;
    std::optional<double> cutUntilSeconds;
    // A film with cuts, when the lines either side of them were fitted on their own (never with
    // `found`): the cuts by time, the sides in line order (one more than the cuts), and the points
    // of every trusted side in line order, which re-time the lines through each pair of neighbours.
    std::vector<SuggestedCut> cuts;
    std::vector<SuggestedSide> sides;
    std::vector<SuggestedPoint> points;
    bool repaired = false;  // every side is trusted: the points re-time the whole subtitle
};

// `lines`: the subtitle document; `track`: its video's speech; `frameTimes`: start time of every
// video frame in seconds on the file's clock (as the track's origin), ascending. `progress`, when
// set, is called now and then with the share done (0..1) and returns false to stop: the result is
// then not found and `cancelled`. Runs off the window's thread; it touches nothing but its own data.
SyncSuggestion SuggestSyncPoints(std::span<const std::string> lines, const SpeechTrack& track,
                                 std::span<const double> frameTimes,
                                 const std::function<bool(double fraction)>& progress = {});

// What the suggestion found, in a sentence or two for the user.
std::string DescribeSuggestion(const SyncSuggestion& suggestion);

// What the suggestion found of a film with cuts and what it proposes (each cut with its length
// and place, the sides left without points), for a suggestion with `points`; else as
// DescribeSuggestion.
std::string DescribeRepair(const SyncSuggestion& suggestion);

}  // namespace cuemender
