// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speech as the sound strip shows it: for every 10 ms step, how far the evidence the fit weighs
// (speech_evidence.h) stands above the sound's own average, from 0 (at or below it) to 1 (sure
// speech). The voice detector on its own calls much of a music bed speech, and the evidence keeps a
// share of that; against the average, music alone sinks to about nothing while a voice over it
// stays, so that a person looking for where a line's speech begins sees it there.

#include "speech/voice_activity.h"

#include <span>
#include <vector>

namespace cuemender {

// One value per step of `evidence` (each 0..1): (evidence - average) / (1 - average), clamped.
std::vector<float> StrengthAgainstAverage(std::span<const float> evidence);

// The strength of every step of the track (as many as its flags).
std::vector<float> SpeechStrength(const SpeechTrack& track);

}  // namespace cuemender
