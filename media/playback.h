#pragma once
// Playback off the user-interface thread: shows the frames from a position on at the clock's
// pace and feeds the sound output, until halted or until the end.

#include "media/audio_output.h"
#include "media/audio_source.h"
#include "media/frame_index.h"
#include "media/frame_server.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace cuemender::media {

class Playback {
public:
    struct Setup {
        FrameServer* frames = nullptr;  // null for a file without picture
        int from = 0;                   // the frame on screen when playback starts
        int length = 0;                 // playback ends at this position
        std::function<double(int)> secondsOfFrame;
        std::unique_ptr<AudioSource> audio;  // null: silent
        AudioOutput* output = nullptr;
        // Called on the playback thread: a frame is due on screen; the end has been reached.
        std::function<void(int, PicturePtr)> show;
        std::function<void()> ended;
    };

    explicit Playback(Setup setup);
    ~Playback();  // halts

    // Stops within a frame's decoding time and waits for the thread to end.
    void Halt();
    bool Ended() const { return ended_; }
    // The frame shown last, and its picture.
    int Shown() const { return shown_; }
    PicturePtr ShownPicture() const;

private:
    void Run();
    void FeedAudio();

    Setup s_;
    std::atomic<bool> halt_{false};
    std::atomic<bool> ended_{false};
    std::atomic<int> shown_;
    mutable std::mutex pictureMutex_;
    PicturePtr shownPicture_;
    QByteArray pendingPcm_;
    bool audioDone_ = false;
    std::thread thread_;
};

}  // namespace cuemender::media
