#include "media/playback_clock.h"

#include <algorithm>

namespace cuemender::media {

namespace {
constexpr int64_t kStallMicroseconds = 500000;   // sound stuck this long counts as gone
constexpr int64_t kStartMicroseconds = 3000000;  // a sound device may take this long to start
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

int64_t PlaybackClock::NowMicroseconds()
{
    const int64_t system = system_.nsecsElapsed() / 1000;
    int64_t now;
    if (audio_) {
        const int64_t played = audio_();
        if (played != lastAudio_) {
            lastAudio_ = played;
            lastAudioAt_ = system;
        }
        // Between two reports of the sound device, the system clock fills in (up to 50 ms).
        now = std::max<int64_t>(0, lastAudio_) + std::min<int64_t>(system - lastAudioAt_, 50000);
        const bool started = lastAudio_ > 0;
        if (system - lastAudioAt_ > (started ? kStallMicroseconds : kStartMicroseconds)) {
            audio_ = nullptr;
            offset_ = std::max(now, last_) - system;
        }
    } else {
        now = system + offset_;
    }
    last_ = std::max(last_, now);
    if (!audio_ && now < last_)
        offset_ += last_ - now;
    return last_;
}

}  // namespace cuemender::media
