// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where things fall across the sound strip: a window of time centred on the frame shown, so many
// seconds wide, laid over so many pixels. Times are seconds after frame 0 (the time the counter
// shows); the sound's own clock is that plus the time of frame 0 on the file's clock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cuemender {

// The video's frames in time, as the player knows them.
struct FrameClock {
    std::function<double(int32_t)> frameTime;  // when a frame is shown, seconds after frame 0
    std::function<int32_t(double)> frameAt;    // the frame shown at a time (the inverse)
    int32_t length = 0;                        // frames in the video
    double firstFrameSeconds = 0;              // frame 0 on the file's clock (the sound's)

    // A clock of `length` frames at a constant rate.
    static FrameClock Constant(int32_t length, double framesPerSecond, double firstFrameSeconds = 0);

    // The time of any frame, also outside the video: past its ends frames go on at the pace of
    // its average frame, so that subtitle lines beyond the picture still fall somewhere.
    double TimeOf(int32_t frame) const;
    double FrameSeconds() const;  // the average length of a frame
};

// A span as the strip names it: "2 s", "7.5 s", "1 min", "1 min 30 s"; to a tenth of a second
// below a minute, to the second above.
std::string SpanText(double seconds);

class SoundTimeline {
public:
    static constexpr double kShortestSpan = 2;
    static constexpr double kLongestSpan = 120;
    static constexpr double kDefaultSpan = 10;
    static constexpr double kTickSpacing = 4;  // frames get ticks once they are this many pixels apart

    void SetClock(FrameClock clock);
    const FrameClock& Clock() const { return clock_; }
    void SetWidth(int pixels);
    int Width() const { return width_; }
    void SetFrame(int32_t frame);  // the frame shown: the cursor, at the middle
    int32_t Frame() const { return frame_; }

    void SetSpan(double seconds);  // clamped to 2 s .. 2 min
    double Span() const { return span_; }
    // One step of the zoom ladder (2, 3, 5, 7, 10, 15, 20, 30, 45, 60, 90, 120 s) per `steps`:
    // positive in (shorter), negative out. Whether the span changed.
    bool Zoom(int steps);

    double CursorTime() const;  // the time of the frame shown
    double Start() const;       // the time at the left edge
    double End() const;         // the time at the right edge
    double XOf(double seconds) const;
    double TimeAt(double x) const;
    double CursorX() const { return XOf(CursorTime()); }
    // The frame shown at the time under `x` (a click there goes to it), inside the video.
    int32_t FrameAtX(double x) const;
    // The frame at a time, also outside the video (frames before 0 and past the end go on at the
    // average frame's pace), for placing subtitle lines.
    int32_t FrameAtTime(double seconds) const;

    // The x of every frame's start in view when frames are kTickSpacing pixels apart or more;
    // otherwise none.
    std::vector<double> FrameTicks() const;

private:
    FrameClock clock_ = FrameClock::Constant(0, 25);
    int width_ = 0;
    int32_t frame_ = 0;
    double span_ = kDefaultSpan;
};

}  // namespace cuemender
