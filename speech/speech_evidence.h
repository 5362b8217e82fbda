// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much a stretch of sound looks like speech, from 0 to 1, per 10 ms step: the voice detector's
// flag together with how far the speech band stands above its own floor nearby. A music bed keeps
// the band near its floor; a voice over it lifts the band by several dB, and most of all where it
// starts after a pause.

#include "speech/voice_activity.h"

#include <span>
#include <vector>

namespace cuemender {

// One value per step of the track (0..1).
std::vector<float> SpeechEvidence(const SpeechTrack& track);

// The evidence averaged over every video frame; `frameTimes` on the file's clock, ascending.
std::vector<float> EvidencePerFrame(const SpeechTrack& track, std::span<const float> evidence,
                                    std::span<const double> frameTimes);

}  // namespace cuemender
