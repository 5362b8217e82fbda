// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech_strength.h"

#include "speech/speech_evidence.h"

#include <algorithm>

namespace cuemender {

// Rescales evidence so that the sound's own average maps to 0 and full evidence to 1, with
// SpeechStrength supplying the evidence of a whole track.
std::vector<float> StrengthAgainstAverage(std::span<const float> evidence)
{
    std::vector<float> strength(evidence.size(), 0.0f);
    if (evidence.empty())
        return strength;
    double sum = 0;
    for (const float e : evidence)
        sum += e;
    const double average = sum / static_cast<double>(evidence.size());
    if (average >= 1)
        return strength;  // speech all through, as sure everywhere: nothing stands out
    // With evidence 0.2, 0.2 and 0.8 the average is 0.4, so the first two give 0 and the last
    // gives 0.4 / 0.6, about 0.67.
    for (size_t i = 0; i < evidence.size(); ++i)
        strength[i] = static_cast<float>(std::clamp((evidence[i] - average) / (1 - average), 0.0, 1.0));
    return strength;
}

std::vector<float> SpeechStrength(const SpeechTrack& track)
{
    return StrengthAgainstAverage(SpeechEvidence(track));
}

}  // namespace cuemender
