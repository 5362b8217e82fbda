// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech_evidence.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace cuemender {

namespace {

constexpr size_t kSmooth = 10;       // steps of the level's running mean (100 ms)
constexpr size_t kFloorReach = 150;  // steps either way where the floor is looked for (1.5 s)
constexpr float kLift = 4;           // dB above the floor where the evidence starts
constexpr float kFullLift = 14;      // dB above the floor of sure speech
constexpr float kFlagWeight = 0.3f;  // share of the evidence the detector's flag gives

// The running minimum of `values` over [i - reach, i + reach].
std::vector<float> RunningMinimum(const std::vector<float>& values, size_t reach)
{
    std::vector<float> out(values.size());
    std::deque<size_t> window;  // indices with rising values
    size_t next = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        for (; next < values.size() && next <= i + reach; ++next) {
            while (!window.empty() && values[window.back()] >= values[next])
                window.pop_back();
            window.push_back(next);
        }
        while (window.front() + reach < i)
            window.pop_front();
        out[i] = values[window.front()];
    }
    return out;
}

}  // namespace

std::vector<float> SpeechEvidence(const SpeechTrack& track)
{
    const size_t n = track.voiced.size();
    std::vector<float> evidence(n, 0.0f);
    if (track.level.size() != n) {
        for (size_t i = 0; i < n; ++i)
            evidence[i] = track.voiced[i];
        return evidence;
    }
    // The level smoothed over 100 ms (centred), and its floor nearby.
    std::vector<float> smooth(n);
    double sum = 0;
    for (size_t i = 0; i < n + kSmooth / 2; ++i) {
        if (i < n)
            sum += track.level[i];
        if (i >= kSmooth)
            sum -= track.level[i - kSmooth];
        if (i >= kSmooth / 2) {
            const size_t at = i - kSmooth / 2;
            const size_t count = std::min(i + 1, n) - (i >= kSmooth ? i - kSmooth + 1 : 0);
            smooth[at] = static_cast<float>(sum / static_cast<double>(count));
        }
    }
    const std::vector<float> floor = RunningMinimum(smooth, kFloorReach);
    for (size_t i = 0; i < n; ++i) {
        const float lift = std::clamp((smooth[i] - floor[i] - kLift) / (kFullLift - kLift), 0.0f, 1.0f);
        evidence[i] = (1 - kFlagWeight) * lift + kFlagWeight * static_cast<float>(track.voiced[i]);
    }
    return evidence;
}

std::vector<float> EvidencePerFrame(const SpeechTrack& track, std::span<const float> evidence,
                                    std::span<const double> frameTimes)
{
    std::vector<float> frames(frameTimes.size(), 0.0f);
    const auto steps = static_cast<int64_t>(evidence.size());
    for (size_t v = 0; v < frameTimes.size(); ++v) {
        const double begin = frameTimes[v] - track.origin;
        const double length = v > 0 ? frameTimes[v] - frameTimes[v - 1] : kSpeechStep;
        const double end = v + 1 < frameTimes.size() ? frameTimes[v + 1] - track.origin : begin + length;
        int64_t first = static_cast<int64_t>(std::ceil(begin / kSpeechStep - 0.5));
        int64_t last = static_cast<int64_t>(std::ceil(end / kSpeechStep - 0.5));
        if (last <= first) {
            first = static_cast<int64_t>(std::floor((begin + end) / 2 / kSpeechStep));
            last = first + 1;
        }
        first = std::clamp<int64_t>(first, 0, steps);
        last = std::clamp<int64_t>(last, 0, steps);
        if (last <= first)
            continue;
        double sum = 0;
        for (int64_t i = first; i < last; ++i)
            sum += evidence[static_cast<size_t>(i)];
        frames[v] = static_cast<float>(sum / static_cast<double>(last - first));
    }
    return frames;
}

}  // namespace cuemender
