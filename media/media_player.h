// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame-exact media player over FFmpeg. Positions and lengths are frame numbers (time slots
// of the video, counted from 0). Synchronous commands return once the frame is shown; Play
// returns at once and runs until Stop or the end. Every command that needs an open video throws
// cuemender::Error("No MCI device open") when none is open.
//
// Notifications: SetNotify(true) asks for one notification for the next command that reaches the
// device (Open, Close, Play, Stop, Previous, Step, Back); that command consumes the request. Play
// notifies even without a request. The notification calls OnNotify later, from the event loop of
// the UI thread (a queued call), never inside the command itself.
//
// Positions run from 0 to Length. Position Length is the end of the video: it shows the last
// picture, playback that reaches the end stops there, and Play or Step issued there start again
// at frame 0 first (AutoRewind). A file with sound but no picture counts in frames of a nominal
// 25 per second; Step and Back do nothing on it. After Step, Back and Previous the mode is Stopped.
// When the picture they go to cannot be had (the file was cut short while open), they throw Error
// and Position and the picture shown stay as they were.

#include "media/video_timing.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace cuemender {

enum class MediaMode { NotReady = 0, Stopped = 1, Playing = 2, Recording = 3, Seeking = 4, Paused = 5, Open = 6 };

class MediaPlayerImpl;

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;  // closes an open video

    QString FileName() const;
    void SetFileName(const QString& path);

    // Opens FileName in place of what is open: reads its frame index (reporting its progress to
    // OnScanProgress), then closes what was open and shows frame 0. Throws Error with the media
    // layer's message ("Cannot open video file NAME: ..."), and a pending notification request
    // stays pending: a file that cannot be opened (no video, damaged, the scan cancelled, no
    // picture that can be decoded) leaves what was open as it was, at the frame it showed. An
    // interrupted Play notifies.
    void Open();
    void Close();  // does nothing when nothing is open

    // Plays from Position, with sound when there is sound and a device (the sound's clock paces
    // the pictures; otherwise the system clock does, silently), and returns at once. Its
    // notification comes at the end (Position == Length) or when Stop or another command ends it.
    void Play();
    void Stop();      // halts playback within a frame's time; Position is the frame it stopped on
    void Step();      // Frames forward (AutoRewind at the end first returns to 0)
    void Back();      // Frames backwards, not below 0
    void Previous();  // to frame 0

    int32_t Frames() const;
    void SetFrames(int32_t n);
    bool Notify() const;  // a notification request is pending
    void SetNotify(bool on);
    bool AutoRewind() const;
    void SetAutoRewind(bool on);

    int32_t Length() const;    // throws "No MCI device open"
    int32_t Position() const;  // 0 when nothing is open
    MediaMode Mode() const;    // NotReady when nothing is open

    QWidget* Display() const;
    void SetDisplay(QWidget* panel);  // nullptr: forget the panel
    QRect DisplayRect() const;        // natural size at (0,0) right after Open
    void SetDisplayRect(const QRect& r);

    QSize NaturalSize() const;  // the picture's own size; empty without a picture
    // Frames per second when every frame of the open video lasts the same, else 0 (0 when
    // nothing is open, and for a file without picture).
    double FrameRate() const;
    // When `frame` is shown, in seconds after frame 0, from the frames' presentation times (a
    // file without picture: frame / 25). Throws "No MCI device open".
    double FrameTime(int32_t frame) const;
    // The frame on screen at a time in seconds after frame 0, the inverse of FrameTime: frame 0
    // before it, the last frame after the end. Throws "No MCI device open".
    int32_t FrameAtTime(double secondsAfterFrame0) const;
    // When frame 0 is shown on the file's own clock, in seconds: the clock the file's other
    // streams (its sound) are timed on. Throws "No MCI device open".
    double FirstFrameSeconds() const;
    // Every frame's time at once (FrameRate, FrameTime, FirstFrameSeconds), read once for the
    // file open now. Throws "No MCI device open".
    std::shared_ptr<const VideoTiming> Timing() const;

    // Drawn over the picture every time the display is painted: the painter, the picture's
    // rectangle in the panel, and the position shown. It must not throw.
    using Overlay = std::function<void(QPainter&, const QRect&, int32_t)>;
    void SetOverlay(Overlay overlay);
    void UpdateDisplay();  // paints again when the event loop next paints (the overlay changed)

    bool HasPicture() const;  // the open file has a video stream
    // The last playback of the open file had sound to play but no sound device to play it on
    // (none, or none that could be opened): it ran silently on the system clock.
    bool NoSoundDevice() const;
    QImage CurrentPicture() const;  // the picture shown now (natural size), null when none

    // Runs on the UI thread from the event loop after a command that carried a request.
    std::function<void()> OnNotify;
    // Gets what OnNotify throws (nothing may escape into the event loop); unset: logged.
    std::function<void(const std::exception&)> OnNotifyError;
    // Progress of the index scan in Open, the fraction of the file read, about every 50 ms;
    // returning false cancels the open. Unset: no progress is reported.
    std::function<bool(double)> OnScanProgress;

    // Decoding ahead on a worker thread while stepping (on by default): stepping back, the
    // previous group of pictures is decoded into the cache before the steps reach it; stepping
    // forward, the frames after the position up to the end of the next group.
    void SetDecodeAhead(bool on);
    bool DecodeAhead() const;

    // Memory the decoded-frame cache may use (default 256 MiB); may be changed at any time.
    void SetCacheBudget(std::size_t bytes);
    std::size_t CacheBudget() const;

    // Counters for tests and benchmarks (playback may be changing them).
    struct Stats {
        long decoded = 0;    // pictures out of the decoder since Open
        long seeks = 0;      // decoder restarts at a key point since Open
        long cacheHits = 0;  // frames served from the cache since Open
        std::size_t cacheBytes = 0;
        std::size_t cachePeakBytes = 0;
        long aheadDecoded = 0;   // pictures decoded ahead of the steps, by the work now open
        bool aheadBusy = false;  // work ahead is planned or under way
        long aheadFailures = 0;  // pieces of work ahead that failed (their errors are not shown)
        // The longest the clock of the playback running (or ended last) stood still, a pause on
        // screen, in microseconds of the system clock; see PlaybackClock::LongestStandstill.
        int64_t clockStandstillUs = 0;
    };
    Stats MediaStats() const;

private:
    std::unique_ptr<MediaPlayerImpl> d;
};

}  // namespace cuemender
