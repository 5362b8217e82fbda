// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech_frames.h"

#include <algorithm>
#include <cmath>

namespace cuemender {

// Finds the first frame starting after `seconds` and steps back one: with starts 0, 0.04 and 0.08,
// 0.05 gives frame 1, and 0.04 exactly does too. Times past the end give the last frame; an empty
// list gives 0, which is then no valid index.
int32_t FrameAtTime(std::span<const double> frameTimes, double seconds)
{
    const auto after = std::upper_bound(frameTimes.begin(), frameTimes.end(), seconds);
    if (after == frameTimes.begin())
        return 0;
    return static_cast<int32_t>(after - frameTimes.begin() - 1);
}

std::vector<uint8_t> SpeechPerFrame(const SpeechTrack& track, std::span<const double> frameTimes)
{
    std::vector<uint8_t> frames(frameTimes.size(), 0);
    const auto flags = static_cast<int64_t>(track.voiced.size());
    for (size_t v = 0; v < frameTimes.size(); ++v) {
        const double begin = frameTimes[v] - track.origin;
        double end = 0;
        if (v + 1 < frameTimes.size())
            end = frameTimes[v + 1] - track.origin;
        else
            end = begin + (v > 0 ? frameTimes[v] - frameTimes[v - 1] : kSpeechStep);
        // Flags whose middle lies in the frame; a frame shorter than a flag takes the flag under
        // its own middle.
        int64_t first = static_cast<int64_t>(std::ceil(begin / kSpeechStep - 0.5));
        // Rounded just as the next frame's begin is, so neighbouring frames of normal length
        // neither share nor skip a flag. With 10 ms steps, a frame from 0 to 0.04 s takes flags 0
        // to 3.
        int64_t last = static_cast<int64_t>(std::ceil(end / kSpeechStep - 0.5));
        if (last <= first) {
            first = static_cast<int64_t>(std::floor((begin + end) / 2 / kSpeechStep));
            last = first + 1;
        }
        // A frame wholly outside the track becomes an empty range here and keeps its 0.
        first = std::clamp<int64_t>(first, 0, flags);
        last = std::clamp<int64_t>(last, 0, flags);
        if (last <= first)
            continue;
        int64_t voiced = 0;
        for (int64_t i = first; i < last; ++i)
            voiced += track.voiced[static_cast<size_t>(i)];
        // Doubling the count avoids a rounded half: 2 voiced of 4 set the frame, 1 of 3 does not.
        frames[v] = 2 * voiced >= last - first ? 1 : 0;
    }
    return frames;
}

std::vector<SpeechOnset> SpeechOnsets(const SpeechTrack& track, double bridge, double minimum)
{
    // Runs of speech as [begin, end) flag indices, short pauses bridged, short bursts dropped.
    struct Run {
        size_t begin;
        size_t end;
    };
    std::vector<Run> runs;
    const size_t bridgeFlags = static_cast<size_t>(std::lround(bridge / kSpeechStep));
    const size_t minimumFlags = static_cast<size_t>(std::lround(minimum / kSpeechStep));
    const auto& voiced = track.voiced;
    for (size_t i = 0; i < voiced.size();) {
        if (!voiced[i]) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < voiced.size() && voiced[end])
            ++end;
        // The pause is measured from the end of the run as already extended, so several short
        // pauses can chain into one run. At the default 0.25 s, 24 silent flags are bridged and 25
        // are not.
        if (!runs.empty() && i - runs.back().end < bridgeFlags)
            runs.back().end = end;
        else
            runs.push_back({i, end});
        i = end;
    }
    std::vector<SpeechOnset> onsets;
    size_t previousEnd = 0;
    for (const Run& run : runs) {
        // Length is tested only after bridging, so short pieces that together last long enough
        // survive. A dropped burst leaves `previousEnd` alone, and the next onset's silence then
        // spans it.
        if (run.end - run.begin < minimumFlags)
            continue;
        onsets.push_back({track.origin + static_cast<double>(run.begin) * kSpeechStep,
                          static_cast<double>(run.begin - previousEnd) * kSpeechStep});
        previousEnd = run.end;
    }
    return onsets;
}

}  // namespace cuemender
