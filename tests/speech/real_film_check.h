// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the speech analysis on a film made in memory and scores what it suggests against the
// film's known timing, the way the window converts: every line through the map the two points
// define.

#include "real_speech_film.h"

#include "speech/sync_suggestion.h"
#include "speech/voice_activity.h"

namespace cuemender::test {

inline constexpr int kLineTolerance = 2;  // frames
// For lines timed by a person: where the true map puts a line's own start, not its speech.
inline constexpr int kHumanLineTolerance = 4;

// The film's speech, fed to the detector in blocks as a decoder gives them.
SpeechTrack DetectFilmSpeech(const RealFilm& film);

struct FilmScore {
    bool found = false;
    size_t lines = 0;   // speech lines in the video
    size_t within = 0;  // of them, mapped within kLineTolerance frames of their speech
    size_t near = 0;    // ... within kHumanLineTolerance frames
    int worst = 0;      // frames
    double bias = 0;    // mean of mapped minus true frame
};

FilmScore ScoreSuggestion(const RealFilm& film, const SyncSuggestion& suggestion);

// A film re-timed through many points, in line order: every line through the map of the two
// neighbouring points around its start (before the first and after the last, the outer pair's).
struct ProposalScore {
    size_t lines = 0;    // speech lines in the video
    size_t within2 = 0;  // of them, mapped within 2 frames of their speech
    size_t within3 = 0;  // ... within 3
    size_t points = 0;
    size_t wrongPoints = 0;  // more than 3 frames from their line's speech, or on a line not in the video
    int worst = 0;
};

// `points` as (line index, video frame).
ProposalScore ScoreProposal(const RealFilm& film, std::span<const SuggestedPoint> points);

}  // namespace cuemender::test
