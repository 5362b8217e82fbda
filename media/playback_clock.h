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

private:
    int64_t SystemMicroseconds() const { return system_.nsecsElapsed() / 1000; }

    std::function<int64_t()> audio_;
    QElapsedTimer system_;
    int64_t offset_ = 0;         // added to the system clock once the sound has gone
    int64_t lastAudio_ = -1;     // last sound time read
    int64_t lastAudioAt_ = 0;    // system time when it last changed
    int64_t last_ = 0;           // last time given
};

}  // namespace cuemender::media
