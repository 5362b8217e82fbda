#include "media/playback.h"

#include "media/playback_clock.h"

#include <chrono>
#include <cmath>

namespace cuemender::media {

Playback::Playback(Setup setup) : s_(std::move(setup)), shown_(s_.from)
{
    if (s_.audio && s_.output && s_.output->Start())
        s_.audio->Seek(s_.secondsOfFrame(s_.from));
    else
        s_.audio.reset();
    thread_ = std::thread([this] { Run(); });
}

Playback::~Playback() { Halt(); }

void Playback::Halt()
{
    halt_ = true;
    if (thread_.joinable())
        thread_.join();
    if (s_.audio && s_.output)
        s_.output->Stop();
}

PicturePtr Playback::ShownPicture() const
{
    std::lock_guard lock(pictureMutex_);
    return shownPicture_;
}

void Playback::FeedAudio()
{
    if (!s_.audio || audioDone_)
        return;
    for (int i = 0; i < 8 && !halt_; ++i) {
        if (pendingPcm_.isEmpty()) {
            pendingPcm_ = s_.audio->Read();
            if (pendingPcm_.isEmpty()) {
                audioDone_ = true;
                return;
            }
        }
        const int room = s_.output->FreeBytes();
        if (room < pendingPcm_.size())
            return;
        s_.output->Write(pendingPcm_);
        pendingPcm_.clear();
    }
}

void Playback::Run()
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
        if (!haveNext && next < s_.length && s_.frames) {
            try {
                nextPicture = s_.frames->Get(next);
            } catch (...) {
                nextPicture = nullptr;  // an undecodable frame keeps the previous picture
            }
            haveNext = true;
        }
        FeedAudio();
        if (audioDone_ && s_.audio && !s_.output->Running())
            clock.AudioEnded();
        const int64_t due = std::llround((s_.secondsOfFrame(next) - start) * 1e6);
        const int64_t now = clock.NowMicroseconds();
        if (now < due) {
            const int64_t wait = std::min<int64_t>(due - now, 5000);
            std::this_thread::sleep_for(std::chrono::microseconds(wait));
            continue;
        }
        if (next >= s_.length) {
            shown_ = s_.length;
            ended_ = true;
            if (s_.ended)
                s_.ended();
            return;
        }
        {
            std::lock_guard lock(pictureMutex_);
            if (nextPicture)
                shownPicture_ = nextPicture;
        }
        shown_ = next;
        if (s_.show)
            s_.show(next, nextPicture);
        ++next;
        haveNext = false;
        nextPicture = nullptr;
    }
}

}  // namespace cuemender::media
