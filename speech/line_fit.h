// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The linear map from subtitle frames to video frames that best lays the subtitle's lines over
// the speech of the video: video = scale * subtitle + offset. The scale is tried at the common
// frame-rate ratios and refined around the best; for every scale the offset comes from the
// cross-correlation (by FFT) of the lines with the speech over the whole length.

#include "resync/rate_pairs.h"
#include "speech/timed_lines.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace cuemender {

struct LineFit {
    double scale = 1;   // video frames per subtitle frame
    double offset = 0;  // video frame of subtitle frame 0
    // How far the best correlation stands out from the others, in standard deviations.
    double contrast = 0;
    // Speech under the lines against silence, 1 when every line frame is speech and 0 when the
    // lines lie on speech no more than chance would have them.
    double match = 0;
};

// Thrown by a fit whose progress callback asked it to stop.
struct FitCancelled {};

// Fits `lines` to `speech` (the evidence of speech per video frame, 0..1). Lines outside the video
// after the fit count as lying on silence. Requires at least one line and one frame.
// `progress(fraction)`, when set, is called before every scale tried and returns false to stop
// (FitCancelled is thrown).
LineFit FitLinesToSpeech(std::span<const TimedLine> lines, std::span<const float> speech,
                         const std::function<bool(double)>& progress = {});

// The best offset of `lines` at one scale.
LineFit FitLinesAtScale(std::span<const TimedLine> lines, std::span<const float> speech, double scale);

// The best offset of `lines` at one scale further than `distance` frames from `offset`: where
// else the lines would lie as well, on material that repeats. None when no offset is left.
std::optional<LineFit> FitLinesAtScaleAwayFrom(std::span<const TimedLine> lines, std::span<const float> speech,
                                               double scale, double offset, double distance);

}  // namespace cuemender
