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

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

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

    // Closes what is open, then opens FileName. Throws Error with the media layer's message.
    void Open();
    void Close();  // does nothing when nothing is open

    void Play();
    void Stop();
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

    bool HasPicture() const;       // the open file has a video stream
    QImage CurrentPicture() const; // the picture shown now (natural size), null when none

    // Runs on the UI thread from the event loop after a command that carried a request.
    std::function<void()> OnNotify;

private:
    std::unique_ptr<MediaPlayerImpl> d;
};

}  // namespace cuemender
