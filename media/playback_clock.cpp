// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/playback_clock.h"

#include <algorithm>

namespace cuemender::media {

namespace {
constexpr int64_t kStallMicroseconds = 500000;     // sound stuck this long counts as gone
constexpr int64_t kStartMicroseconds = 3000000;    // a sound device may take this long to start
constexpr int64_t kFillMicroseconds = 50000;       // the system clock's share between two reports
constexpr int64_t kSettledMicroseconds = 1000000;  // standstills before this are a device starting
}  // namespace

PlaybackClock::PlaybackClock(std::function<int64_t()> audio) : audio_(std::move(audio)) {}

void PlaybackClock::Start()
{
    system_.start();
    offset_ = 0;
    lastAudio_ = -1;
    lastAudioAt_ = 0;
    last_ = 0;
    movedAt_ = -1;
    longestStill_ = 0;
}

void PlaybackClock::Moved(int64_t before, int64_t system)
{
    // While a sound device starts, the clock waits for it on purpose: a device may give a
    // position or two and then wait a while before it really plays.
    if (last_ < kSettledMicroseconds)
        return;
    if (last_ > before || movedAt_ < 0) {
        movedAt_ = system;
    } else {
        longestStill_ = std::max(longestStill_, system - movedAt_);
    }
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
    const int64_t before = last_;
    const int64_t system = SystemMicroseconds();
    if (!audio_) {
        last_ = std::max(last_, system + offset_);
        Moved(before, system);
        return last_;
    }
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
    Moved(before, system);
    return last_;
}

}  // namespace cuemender::media
