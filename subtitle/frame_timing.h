// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When each video frame is shown, in seconds after frame 0: the frames a SubRip file's times are
// shown from, and the times a frame number stands for. From the open video's index of frame times, or a
// constant rate (25 frames a second when no video is open).

#include <cstdint>
#include <vector>

namespace cuemender {

class FrameTiming {
public:
    static constexpr double kAssumedRate = 25.0;

    // No video: kAssumedRate frames a second, and Assumed() says so.
    FrameTiming();
    // Every frame lasts 1/rate seconds. Throws Error for a rate that is not above 0.
    static FrameTiming Constant(double framesPerSecond);
    // The start of every frame from the video's index, in seconds after frame 0, in order (a
    // timestamp that goes back is treated as equal to the one before it). Before frame 0 and
    // after the last frame, frames follow at the index's mean spacing (kAssumedRate with fewer
    // than two frames).
    static FrameTiming FromFrameTimes(std::vector<double> frameStarts);
    // A video's frames: Constant at its rate when every frame lasts the same (`framesPerSecond`
    // above 0), else FromFrameTimes.
    static FrameTiming OfVideo(double framesPerSecond, std::vector<double> frameStarts);

    bool Assumed() const { return assumed_; }
    bool operator==(const FrameTiming&) const = default;

    // The time of a frame position; a fractional position lies proportionally within its frame.
    double Seconds(double frame) const;
    // The inverse: the fractional frame position of a time.
    double Position(double seconds) const;
    // The frame a cue starting (or ending) at a time in milliseconds is shown from, as players
    // show it: the first frame starting at or after the time, give or take half a millisecond
    // (times are kept to the millisecond, frame starts are not). A frame of no length is never
    // shown; the one after it, starting at the same time, is.
    int32_t FrameAt(int64_t milliseconds) const;
    // A frame's start, rounded to the millisecond (halves away from zero).
    int64_t Milliseconds(int32_t frame) const;

private:
    double Spacing() const;

    std::vector<double> starts_;  // empty: a constant rate
    double rate_ = kAssumedRate;
    bool assumed_ = true;
};

}  // namespace cuemender
