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
    bool cancelled = false;         // the fit was stopped by its progress callback
    // When no single map fits: the video times a likely cut lies between (cutSeconds the earliest).
    std::optional<double> cutSeconds;
    std::optional<double> cutUntilSeconds;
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

}  // namespace cuemender
