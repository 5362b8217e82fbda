// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speech flags moved onto the frames of a video, and the onsets of speech in a track.

#include "speech/voice_activity.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cuemender {

// One flag per video frame: set when at least half of the frame's time is speech. `frameTimes`
// are the frames' start times in seconds on the file's clock (as the track's origin), ascending;
// the last frame lasts as long as the one before it.
std::vector<uint8_t> SpeechPerFrame(const SpeechTrack& track, std::span<const double> frameTimes);

// The frame shown at `seconds`: the last frame starting at or before it (0 before the first).
int32_t FrameAtTime(std::span<const double> frameTimes, double seconds);

struct SpeechOnset {
    double time;           // seconds on the file's clock
    double silenceBefore;  // seconds of silence before it (to the start of the track at most)
};

// Starts of speech, after closing pauses shorter than `bridge` seconds and dropping bursts shorter
// than `minimum` seconds (clicks and breaths).
std::vector<SpeechOnset> SpeechOnsets(const SpeechTrack& track, double bridge = 0.25, double minimum = 0.12);

}  // namespace cuemender
