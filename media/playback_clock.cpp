#include "media/playback_clock.h"

#include <algorithm>

namespace cuemender::media {

namespace {
constexpr int64_t kStallMicroseconds = 500000;   // sound stuck this long counts as gone
constexpr int64_t kStartMicroseconds = 3000000;  // a sound device may take this long to start
constexpr int64_t kFillMicroseconds = 50000;     // the system clock's share between two reports
}  // namespace

PlaybackClock::PlaybackClock(std::function<int64_t()> audio) : audio_(std::move(audio)) {}

void PlaybackClock::Start()
{
    system_.start();
    offset_ = 0;
    lastAudio_ = -1;
    lastAudioAt_ = 0;
    last_ = 0;
}

void PlaybackClock::SwitchToSystemClock()
{
    if (!audio_)
        return;
    audio_ = nullptr;
    offset_ = last_ - SystemMicroseconds();
}

int64_t PlaybackClock::NowMicroseconds()
{
    if (!audio_) {
        last_ = std::max(last_, SystemMicroseconds() + offset_);
        return last_;
    }
    const int64_t system = SystemMicroseconds();
    const int64_t played = audio_();
    if (played != lastAudio_) {
        lastAudio_ = played;
        lastAudioAt_ = system;
    }
    // Between two reports of the sound device, the system clock fills in (up to 50 ms).
    const int64_t now = std::max<int64_t>(0, lastAudio_) + std::min<int64_t>(system - lastAudioAt_, kFillMicroseconds);
    last_ = std::max(last_, now);
    const bool started = lastAudio_ > 0;
    if (system - lastAudioAt_ > (started ? kStallMicroseconds : kStartMicroseconds))
        SwitchToSystemClock();
    return last_;
}

}  // namespace cuemender::media
