// Placeholder until the FFmpeg back end lands: every command needs an open video.
#include "media/media_player.h"

#include "common/error.h"

namespace cuemender {

class MediaPlayerImpl {
public:
    QString fileName;
    int32_t frames = 0;
    bool notify = false;
    bool autoRewind = true;
    QWidget* display = nullptr;
};

namespace {
[[noreturn]] void NoDevice() { throw Error("No MCI device open"); }
}

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), d(std::make_unique<MediaPlayerImpl>()) {}
MediaPlayer::~MediaPlayer() = default;
QString MediaPlayer::FileName() const { return d->fileName; }
void MediaPlayer::SetFileName(const QString& path) { d->fileName = path; }
void MediaPlayer::Open() { throw Error("Unknown error code"); }
void MediaPlayer::Close() {}
void MediaPlayer::Play() { NoDevice(); }
void MediaPlayer::Stop() { NoDevice(); }
void MediaPlayer::Step() { NoDevice(); }
void MediaPlayer::Back() { NoDevice(); }
void MediaPlayer::Previous() { NoDevice(); }
int32_t MediaPlayer::Frames() const { return d->frames; }
void MediaPlayer::SetFrames(int32_t n) { d->frames = n; }
bool MediaPlayer::Notify() const { return d->notify; }
void MediaPlayer::SetNotify(bool on) { d->notify = on; }
bool MediaPlayer::AutoRewind() const { return d->autoRewind; }
void MediaPlayer::SetAutoRewind(bool on) { d->autoRewind = on; }
int32_t MediaPlayer::Length() const { NoDevice(); }
int32_t MediaPlayer::Position() const { return 0; }
MediaMode MediaPlayer::Mode() const { return MediaMode::NotReady; }
QWidget* MediaPlayer::Display() const { return d->display; }
void MediaPlayer::SetDisplay(QWidget* panel) { d->display = panel; }
QRect MediaPlayer::DisplayRect() const { return {}; }
void MediaPlayer::SetDisplayRect(const QRect&) {}
bool MediaPlayer::HasPicture() const { return false; }
QImage MediaPlayer::CurrentPicture() const { return {}; }

}  // namespace cuemender
