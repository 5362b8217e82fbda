// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock that playback shows pictures by: the sound being played when there is sound, the
// system clock otherwise, and the system clock again from where the sound left off when the
// sound ends or stalls. It never runs backwards.

#include <QElapsedTimer>

#include <cstdint>
#include <functional>

namespace cuemender::media {

class PlaybackClock {
public:
    // `audio` gives the microseconds of sound played, or is empty for silent playback.
    explicit PlaybackClock(std::function<int64_t()> audio = {});

    void Start();
    int64_t NowMicroseconds();
    // The system clock goes on from the time given last, at once: the sound has ended, or the
    // sound device has stalled.
    void SwitchToSystemClock();
    bool OnSystemClock() const { return !audio_; }
    // The longest the clock has stood still between two readings after its first second (while
    // a sound device starts, it waits for it), in microseconds of the system clock: a pause on
    // screen. Time the reading thread did not run does not count when the clock moved meanwhile,
    // so a busy machine does not show as a pause.
    int64_t LongestStandstill() const { return longestStill_; }

private:
    int64_t SystemMicroseconds() const { return system_.nsecsElapsed() / 1000; }
    // After a reading: whether the clock moved since `before`, at system time `system`.
    void Moved(int64_t before, int64_t system);

    std::function<int64_t()> audio_;
    QElapsedTimer system_;
    int64_t offset_ = 0;       // added to the system clock once the sound has gone
    int64_t lastAudio_ = -1;   // last sound time read
    int64_t lastAudioAt_ = 0;  // system time when it last changed
    int64_t last_ = 0;         // last time given
    int64_t movedAt_ = -1;     // system time of the last reading that found the clock moved
    int64_t longestStill_ = 0;
};

}  // namespace cuemender::media
