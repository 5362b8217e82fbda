// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/playback.h"

#include "common/error.h"
#include "media/playback_clock.h"

#include <chrono>
#include <cmath>

namespace cuemender::media {

namespace {
constexpr int kBlocksPerFeed = 8;        // blocks of sound handed to the output at a time
constexpr int64_t kLongestSleep = 5000;  // microseconds between two looks at the clock
}  // namespace

Playback::Playback(Setup setup) : s_(std::move(setup)), shown_(s_.from)
{
    // When the output does not start, the sound is dropped; from here on a null s_.audio is what
    // marks silent playback.
    if (s_.audio && s_.output && s_.output->Start())
        s_.audio->Seek(s_.secondsOfFrame(s_.from));
    else
        s_.audio.reset();
    withSound_ = s_.audio != nullptr;
    thread_ = std::thread([this] { Run(); });
}

Playback::~Playback()
{
    Halt();
}

void Playback::Halt()
{
    // Set before Cancel: the Get it cancels returns null, and the loop must then find halt_ true,
    // or it would ask for the same picture again.
    halt_ = true;
    if (s_.pictures)
        s_.pictures->Cancel();  // a decode under way gives up
    if (thread_.joinable())
        thread_.join();
    // Only after the join, when the thread no longer writes to the output.
    if (s_.audio && s_.output)
        s_.output->Stop();
}

PicturePtr Playback::ShownPicture() const
{
    std::lock_guard lock(pictureMutex_);
    return shownPicture_;
}

bool Playback::FeedAudio()
{
    if (!s_.audio || audioDone_)
        return false;
    for (int i = 0; i < kBlocksPerFeed && !halt_; ++i) {
        if (pendingPcm_.isEmpty()) {
            pendingPcm_ = s_.audio->Read();
            if (pendingPcm_.isEmpty()) {
                audioDone_ = true;
                return false;
            }
        }
        const int room = s_.output->FreeBytes();
        // A block is written whole or not at all: with 3000 bytes free, one of 4096 stays in
        // pendingPcm_ for the next call.
        if (room < pendingPcm_.size())
            return true;
        s_.output->Write(pendingPcm_);
        pendingPcm_.clear();
    }
    return true;
}

void Playback::Run()
{
    // A picture or sound the file cannot give stops playback on the last frame shown.
    try {
        Play();
    } catch (const Error& e) {
        if (s_.failed)
            s_.failed(e.what());
    }
}

void Playback::Play()
{
    const double start = s_.secondsOfFrame(s_.from);
    PlaybackClock clock(s_.audio ? std::function<int64_t()>([this] { return s_.output->PlayedMicroseconds(); })
                                 : std::function<int64_t()>());
    int next = s_.from + 1;
    PicturePtr nextPicture;
    bool haveNext = false;
    FeedAudio();
    clock.Start();
    while (!halt_) {
        if (!haveNext && next < s_.length && s_.pictures) {
            if (s_.focus)
                s_.focus(next);
            nextPicture = s_.pictures->Get(next);
            if (!nextPicture)
                continue;  // superseded: halted
            haveNext = true;
        }
        // When the sound ends before the picture, the system clock goes on from where it was.
        if (s_.audio && !FeedAudio())
            clock.SwitchToSystemClock();
        // Due times count from the starting frame: at 25 frames a second from frame 100, frame 110
        // is due at 400000 microseconds.
        const int64_t due = std::llround((s_.secondsOfFrame(next) - start) * 1e6);
        const int64_t now = clock.NowMicroseconds();
        longestStill_ = clock.LongestStandstill();
        if (now < due) {
            // Short sleeps keep the sound fed and halt_ noticed: a wait of 12000 microseconds
            // becomes about 5000, 5000 and 2000.
            const int64_t wait = std::min<int64_t>(due - now, kLongestSleep);
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            continue;
        }
        // No picture is fetched for position length, but its time is waited for, so the last frame
        // stays up for its full duration.
        if (next >= s_.length) {
            shown_ = s_.length;
            ended_ = true;
            if (s_.ended)
                s_.ended();
            return;
        }
        {
            // The lock is released before show is called, so show may itself call ShownPicture.
            std::lock_guard lock(pictureMutex_);
            shownPicture_ = nextPicture;
        }
        shown_ = next;
        if (s_.show)
            s_.show(next, nextPicture);
        // Frames are not dropped when playback is late: an overdue next frame is shown without a
        // sleep.
        ++next;
        haveNext = false;
        nextPicture = nullptr;
    }
}

}  // namespace cuemender::media
