// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playback off the user-interface thread: shows the frames from a position on at the clock's
// pace and feeds the sound output, until halted, until the end, or until a picture or the sound
// cannot be had (it stops on the last good picture and reports the error).

#include "media/audio_output.h"
#include "media/audio_source.h"
#include "media/frame_index.h"
#include "media/picture_source.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace cuemender::media {

class Playback {
public:
    struct Setup {
        PictureSource* pictures = nullptr;  // null for a file without picture
        std::function<void(int)> focus;     // the frame playback is about to show
        int from = 0;                       // the frame on screen when playback starts
        int length = 0;                     // playback ends at this position
        std::function<double(int)> secondsOfFrame;
        std::unique_ptr<AudioSource> audio;  // null: silent
        AudioOutput* output = nullptr;
        // Called on the playback thread: a frame is due on screen; the end has been reached;
        // playback stopped on an error (its message: a picture or the sound could not be read),
        // on the last frame shown.
        std::function<void(int, PicturePtr)> show;
        std::function<void()> ended;
        std::function<void(const std::string&)> failed;
    };

    explicit Playback(Setup setup);
    ~Playback();  // halts

    // Stops within a frame's decoding time and waits for the thread to end.
    void Halt();
    bool Ended() const { return ended_; }
    // The frame shown last, and its picture.
    int Shown() const { return shown_; }
    PicturePtr ShownPicture() const;
    // Whether it plays its sound: false when it was given none or the output could not start.
    bool WithSound() const { return withSound_; }
    // The longest its clock stood still so far, in microseconds (see PlaybackClock).
    int64_t LongestStandstill() const { return longestStill_; }

private:
    void Run();
    void Play();
    bool FeedAudio();  // false once the sound has ended; throws Error when it cannot be read

    Setup s_;
    std::atomic<bool> halt_{false};
    std::atomic<bool> ended_{false};
    std::atomic<int> shown_;
    std::atomic<int64_t> longestStill_{0};
    mutable std::mutex pictureMutex_;
    PicturePtr shownPicture_;
    QByteArray pendingPcm_;
    bool audioDone_ = false;
    bool withSound_ = false;  // set before the thread starts
    std::thread thread_;
};

}  // namespace cuemender::media
