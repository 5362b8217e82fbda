// SPDX-License-Identifier: GPL-3.0-or-later
// The player's commands and state: what is open, the position, notification requests and the
// hand-over between synchronous commands and playback. The work is done by the frame server
// (exact frames), the display painter and the playback thread.
#include "media/media_player.h"

#include "common/error.h"
#include "media/audio_output.h"
#include "media/audio_source.h"
#include "media/decode_ahead.h"
#include "media/display_painter.h"
#include "media/frame_cache.h"
#include "media/frame_index.h"
#include "media/picture_source.h"
#include "media/playback.h"
#include "media/playback_news.h"
#include "media/video_decoder.h"

#include <QFile>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cuemender {

using namespace media;

namespace {

constexpr double kSoundOnlyFramesPerSecond = 25.0;

[[noreturn]] void NoDevice()
{
    throw Error("No MCI device open");
}

}  // namespace

// What an Open has opened.
struct OpenMedia {
    std::string path;                         // for FFmpeg
    std::string shownName;                    // for messages
    std::unique_ptr<PictureSource> pictures;  // null without picture
    std::unique_ptr<DecodeAhead> ahead;       // null without picture, or when switched off
    bool hasAudio = false;
    int length = 0;
    mutable std::shared_ptr<const VideoTiming> timing;  // read when first asked for

    double SecondsOfFrame(int frame) const
    {
        return pictures ? pictures->Index().SecondsOfFrame(frame) : frame / kSoundOnlyFramesPerSecond;
    }
    int FrameAt(double seconds) const
    {
        if (pictures)
            return pictures->Index().FrameAt(seconds);
        return std::clamp(static_cast<int>(std::floor(seconds * kSoundOnlyFramesPerSecond + 1e-9)), 0, length);
    }
};

class MediaPlayerImpl {
public:
    explicit MediaPlayerImpl(MediaPlayer* owner)
        : q(owner), news([this](const PlaybackNews::Item& item) { Take(item); })
    {
        painter.SetOverlay([this](QPainter& p, const QRect& rect) {
            if (overlay && media)
                overlay(p, rect, position);
        });
        painter.SetPrepare([this](const PicturePtr& picture, bool now) { Prepare(picture, now); });
    }
    ~MediaPlayerImpl()
    {
        playback.reset();
        media.reset();
    }

    MediaPlayer* q;
    QString fileName;
    int32_t frames = 0;
    bool notify = false;
    bool autoRewind = true;
    bool decodeAhead = true;
    DisplayPainter painter;
    QRect displayRect;
    QSize naturalSize;
    MediaPlayer::Overlay overlay;
    FrameCache cache;
    std::unique_ptr<OpenMedia> media;
    int position = 0;
    std::unique_ptr<AudioOutput> audioOutput;  // made for the first playback with sound
    std::unique_ptr<Playback> playback;
    int playbackGeneration = 0;
    int64_t lastStandstill = 0;  // of the playback that ended last
    bool noSoundDevice = false;  // of the last playback of the open file
    PlaybackNews news;

    // News from the playback thread; news of a playback that has ended is old.
    void Take(const PlaybackNews::Item& item)
    {
        if (item.kind == PlaybackNews::Item::Kind::Ready) {
            painter.Update();  // the picture on screen is ready at the display's new size
            return;
        }
        if (!playback || item.generation != playbackGeneration)
            return;
        switch (item.kind) {
        case PlaybackNews::Item::Kind::Shown:
            position = item.frame;
            if (item.picture)
                painter.SetPicture(item.picture);
            painter.Update();
            break;
        case PlaybackNews::Item::Kind::Ended: EndPlayback(); break;
        case PlaybackNews::Item::Kind::Failed: FailPlayback(item.message); break;
        case PlaybackNews::Item::Kind::Ready: break;
        }
    }

    // The picture on screen lacks its image at the display's size. While playing, the next
    // pictures come at that size; while stepping, the worker ahead converts it.
    void Prepare(const PicturePtr& picture, bool now)
    {
        UpdateImageSize();  // the panel may have moved to a screen of another pixel ratio
        if (!now && playback)
            return;
        if (!now && media && media->ahead) {
            media->ahead->Prepare(picture);
            return;
        }
        cache.MakeReady(picture);
    }

    // The pictures are converted to the size the panel shows them at.
    void UpdateImageSize() { cache.SetImageSize(painter.DeviceSize()); }

    void RequireOpen() const
    {
        if (!media)
            NoDevice();
    }
    bool HasPicture() const { return media && media->pictures; }

    // The request of the command that reaches the device now.
    bool TakeRequest() { return std::exchange(notify, false); }

    // Queues the notification a command asked for when it ends, also when it fails.
    class Completion {
    public:
        explicit Completion(MediaPlayerImpl* d) : d_(d), request_(d->TakeRequest()) {}
        ~Completion()
        {
            if (request_)
                d_->QueueNotify();
        }
        Completion(const Completion&) = delete;
        Completion& operator=(const Completion&) = delete;

    private:
        MediaPlayerImpl* d_;
        bool request_;
    };

    void QueueNotify()
    {
        QMetaObject::invokeMethod(
            q, [this] { Deliver(); }, Qt::QueuedConnection);
    }

    void Deliver()
    {
        if (!q->OnNotify)
            return;
        try {
            q->OnNotify();
        } catch (const std::exception& e) {
            Report(e);
        } catch (...) {
            Report(Error("Unknown error code"));
        }
    }

    void Report(const std::exception& e)
    {
        try {
            if (q->OnNotifyError) {
                q->OnNotifyError(e);
                return;
            }
        } catch (...) {
        }
        qWarning("Cuemender: error in the video notification: %s", e.what());
    }

    // Ends a running playback where it stands; its notification follows (Play always notifies).
    void EndPlayback()
    {
        if (!playback)
            return;
        playback->Halt();
        lastStandstill = playback->LongestStandstill();
        position = playback->Shown();
        if (PicturePtr picture = playback->ShownPicture())
            painter.SetPicture(picture);
        playback.reset();
        ++playbackGeneration;
        painter.Repaint();
        QueueNotify();
    }

    // Playback stopped on an error: it stands on the last frame it showed, and the error is told.
    void FailPlayback(const std::string& message)
    {
        EndPlayback();
        Report(Error(message));
    }

    // Moves to a frame once its picture is there: when it cannot be had, nothing changes. Work
    // ahead then follows the move `way`.
    void Show(int target, Direction way = Direction::Back)
    {
        target = std::clamp(target, 0, media->length);
        if (!media->pictures) {
            position = target;
            return;
        }
        const int frame = std::min(target, media->length - 1);
        cache.SetFocus(frame);
        // A jump shows its frame first; the frames before it, for steps back, are left to the
        // work ahead. A step of one frame keeps them at once: the next step wants them now.
        const bool jump = media->ahead && std::abs(frame - std::min(position, media->length - 1)) > 1;
        const PicturePtr picture = media->pictures->Get(frame, jump);
        if (!picture)
            return;  // superseded
        if (media->ahead && target != position)
            media->ahead->Follow(frame, way, jump);
        position = target;
        painter.SetPicture(picture);
        painter.Repaint();
    }

    // Decoding ahead is there for an open picture while it is switched on.
    void UpdateAhead()
    {
        if (!media)
            return;
        if (!media->pictures || !decodeAhead)
            media->ahead.reset();
        else if (!media->ahead)
            media->ahead = std::make_unique<DecodeAhead>(*media->pictures, cache, [this] {
                // From the worker: the picture on screen is ready at the display's new size. It
                // goes through the player's own queue, as playback's news does.
                news.Post({PlaybackNews::Item::Kind::Ready, 0, 0, nullptr, {}});
            });
    }

    // Takes the open file out of use, keeping its picture on screen: no work ahead, an empty
    // cache, nothing open.
    std::unique_ptr<OpenMedia> SetAside()
    {
        std::unique_ptr<OpenMedia> old = std::move(media);
        if (old)
            old->ahead.reset();
        cache.Clear();
        position = 0;
        return old;
    }

    // Puts a file set aside back where it was.
    void Restore(std::unique_ptr<OpenMedia> old, int oldPosition)
    {
        cache.Clear();  // it may hold pictures of the file that failed
        media = std::move(old);
        if (!media) {
            painter.SetPicture(nullptr);
            painter.Update();
            return;
        }
        position = oldPosition;
        try {
            Show(oldPosition);
        } catch (const Error&) {
            // The picture on screen stays; the next step shows what can be had.
        }
        UpdateAhead();
    }

    void CloseMedia()
    {
        media.reset();
        cache.Clear();
        position = 0;
        painter.SetPicture(nullptr);
        painter.Update();
    }

    // A file read as far as it can be without the player: its streams and its frame index.
    struct ReadMedia {
        std::unique_ptr<OpenMedia> media;
        std::unique_ptr<VideoDecoder> decoder;  // null for a file without picture
        FrameIndex index;
        bool sizeKnown = false;
    };

    // Reads FileName without touching what is open: throws when it cannot be opened.
    ReadMedia ReadFile()
    {
        ReadMedia read;
        read.media = std::make_unique<OpenMedia>();
        OpenMedia& m = *read.media;
        m.path = QFile::encodeName(fileName).toStdString();
        m.shownName = fileName.toStdString();
        auto decoder = std::make_unique<VideoDecoder>(m.path, m.shownName);
        m.hasAudio = decoder->HasAudio();
        if (!decoder->HasVideo()) {
            m.length = static_cast<int>(std::lround(decoder->DurationSeconds() * kSoundOnlyFramesPerSecond));
            return read;
        }
        try {
            read.index = decoder->Scan(q->OnScanProgress);
        } catch (const Cancelled&) {
            throw Error(OpenFailure(m.shownName, "opening was cancelled"));
        }
        m.length = read.index.Count();
        if (m.length == 0)
            throw Error(OpenFailure(m.shownName, "it holds no video frames"));
        read.sizeKnown = decoder->PictureSizeKnown();
        read.decoder = std::move(decoder);
        return read;
    }

    // Shows the first picture of a file read, once nothing else is open.
    std::unique_ptr<OpenMedia> OpenFile(ReadMedia read, QSize& naturalSize)
    {
        std::unique_ptr<OpenMedia> m = std::move(read.media);
        if (!read.decoder)
            return m;
        m->pictures = std::make_unique<PictureSource>(std::move(read.decoder), std::move(read.index), cache);
        PicturePtr first;
        try {
            cache.SetFocus(0);
            first = m->pictures->First();
        } catch (const Error&) {
            throw Error(OpenFailure(
                m->shownName, read.sizeKnown ? "no picture can be decoded"
                                             : "no picture can be decoded: its size is missing or not supported"));
        }
        naturalSize = first->NaturalSize();
        painter.SetPicture(first);
        return m;
    }

    void StartPlayback()
    {
        if (media->ahead)
            media->ahead->Stop();
        Playback::Setup s;
        s.pictures = media->pictures.get();
        s.focus = [this](int frame) { cache.SetFocus(frame); };
        s.from = position;
        s.length = media->length;
        const OpenMedia* m = media.get();
        s.secondsOfFrame = [m](int frame) { return m->SecondsOfFrame(frame); };
        bool deviceWanted = false;
        if (media->hasAudio) {
            if (!audioOutput)
                audioOutput = std::make_unique<AudioOutput>();
            deviceWanted = true;
            if (audioOutput->Available()) {
                try {
                    s.audio = std::make_unique<AudioSource>(media->path, media->shownName, audioOutput->Format());
                    s.output = audioOutput.get();
                } catch (const Error&) {
                    s.audio.reset();  // sound that cannot be decoded: play silently
                    deviceWanted = false;
                }
            }
        }
        const int generation = ++playbackGeneration;
        using Kind = PlaybackNews::Item::Kind;
        s.show = [this, generation](int frame, PicturePtr picture) {
            news.Post({Kind::Shown, generation, frame, std::move(picture), {}});
        };
        s.ended = [this, generation] { news.Post({Kind::Ended, generation, 0, nullptr, {}}); };
        s.failed = [this, generation](const std::string& message) {
            news.Post({Kind::Failed, generation, 0, nullptr, message});
        };
        playback = std::make_unique<Playback>(std::move(s));
        noSoundDevice = deviceWanted && !playback->WithSound();
    }
};

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent), d(std::make_unique<MediaPlayerImpl>(this)) {}

MediaPlayer::~MediaPlayer() = default;

QString MediaPlayer::FileName() const
{
    return d->fileName;
}
void MediaPlayer::SetFileName(const QString& path)
{
    d->fileName = path;
}

void MediaPlayer::Open()
{
    d->EndPlayback();
    // The new file is read before the open one is touched, and the open one is only set aside
    // while the new one's first picture is decoded: a file that cannot be shown leaves it open.
    MediaPlayerImpl::ReadMedia read = d->ReadFile();
    const int previousPosition = d->position;
    std::unique_ptr<OpenMedia> previous = d->SetAside();
    QSize natural;
    try {
        d->media = d->OpenFile(std::move(read), natural);  // the request stays pending on failure
    } catch (...) {
        d->Restore(std::move(previous), previousPosition);
        throw;
    }
    previous.reset();
    d->noSoundDevice = false;   // known again at its first playback
    if (!d->media->pictures) {  // a file without picture shows none, not the one before
        d->painter.SetPicture(nullptr);
        d->painter.Update();
    }
    d->UpdateAhead();
    const bool request = d->TakeRequest();
    d->position = 0;
    d->frames = d->media->length / 10;
    d->naturalSize = d->HasPicture() ? natural : QSize();
    d->displayRect = d->HasPicture() ? QRect(QPoint(0, 0), natural) : QRect();
    d->painter.SetRect(d->displayRect);
    d->UpdateImageSize();
    if (const PicturePtr shown = d->painter.Shown())
        d->cache.MakeReady(shown);
    d->painter.Repaint();
    if (request)
        d->QueueNotify();
}

void MediaPlayer::Close()
{
    if (!d->media)
        return;
    d->EndPlayback();
    const bool request = d->TakeRequest();
    d->CloseMedia();
    if (request)
        d->QueueNotify();
}

void MediaPlayer::Play()
{
    d->RequireOpen();
    d->EndPlayback();
    d->TakeRequest();  // Play notifies in any case
    if (d->position >= d->media->length && d->autoRewind)
        d->Show(0);
    if (d->position >= d->media->length) {
        d->QueueNotify();
        return;
    }
    d->StartPlayback();
}

void MediaPlayer::Stop()
{
    d->RequireOpen();
    const bool request = d->TakeRequest();
    d->EndPlayback();
    if (request)
        d->QueueNotify();
}

void MediaPlayer::Step()
{
    d->RequireOpen();
    if (!d->HasPicture())
        return;
    d->EndPlayback();
    const MediaPlayerImpl::Completion completion(d.get());
    const int from = d->position >= d->media->length && d->autoRewind ? 0 : d->position;
    d->Show(static_cast<int>(std::min<int64_t>(int64_t{from} + std::max(0, d->frames), d->media->length)),
            Direction::Forward);
}

void MediaPlayer::Back()
{
    d->RequireOpen();
    if (!d->HasPicture())
        return;
    d->EndPlayback();
    const MediaPlayerImpl::Completion completion(d.get());
    d->Show(static_cast<int>(std::max<int64_t>(int64_t{d->position} - std::max(0, d->frames), 0)));
}

void MediaPlayer::Previous()
{
    d->RequireOpen();
    d->EndPlayback();
    const MediaPlayerImpl::Completion completion(d.get());
    d->Show(0);
}

int32_t MediaPlayer::Frames() const
{
    return d->frames;
}
void MediaPlayer::SetFrames(int32_t n)
{
    d->frames = n;
}
bool MediaPlayer::Notify() const
{
    return d->notify;
}
void MediaPlayer::SetNotify(bool on)
{
    d->notify = on;
}
bool MediaPlayer::AutoRewind() const
{
    return d->autoRewind;
}
void MediaPlayer::SetAutoRewind(bool on)
{
    d->autoRewind = on;
}

int32_t MediaPlayer::Length() const
{
    d->RequireOpen();
    return d->media->length;
}

int32_t MediaPlayer::Position() const
{
    return d->media ? d->position : 0;
}

MediaMode MediaPlayer::Mode() const
{
    if (!d->media)
        return MediaMode::NotReady;
    return d->playback ? MediaMode::Playing : MediaMode::Stopped;
}

QWidget* MediaPlayer::Display() const
{
    return d->painter.Panel();
}
void MediaPlayer::SetDisplay(QWidget* panel)
{
    d->painter.SetPanel(panel);
    d->UpdateImageSize();
}
QRect MediaPlayer::DisplayRect() const
{
    return d->displayRect;
}

void MediaPlayer::SetDisplayRect(const QRect& r)
{
    if (!d->HasPicture())
        return;
    d->displayRect = r;
    d->painter.SetRect(r);
    d->UpdateImageSize();
}

bool MediaPlayer::HasPicture() const
{
    return d->HasPicture();
}

bool MediaPlayer::NoSoundDevice() const
{
    return d->media && d->noSoundDevice;
}

QSize MediaPlayer::NaturalSize() const
{
    return d->HasPicture() ? d->naturalSize : QSize();
}

double MediaPlayer::FrameRate() const
{
    return d->HasPicture() ? d->media->pictures->Index().ConstantRate() : 0.0;
}

double MediaPlayer::FrameTime(int32_t frame) const
{
    d->RequireOpen();
    return d->media->SecondsOfFrame(frame) - d->media->SecondsOfFrame(0);
}

double MediaPlayer::FirstFrameSeconds() const
{
    d->RequireOpen();
    return d->media->SecondsOfFrame(0);
}

std::shared_ptr<const VideoTiming> MediaPlayer::Timing() const
{
    d->RequireOpen();
    const OpenMedia& media = *d->media;
    if (!media.timing) {
        auto timing = std::make_shared<VideoTiming>();
        timing->frameRate = FrameRate();
        timing->origin = media.SecondsOfFrame(0);
        timing->frameTimes.resize(static_cast<size_t>(std::max(media.length, 0)));
        for (int frame = 0; frame < media.length; ++frame)
            timing->frameTimes[static_cast<size_t>(frame)] = media.SecondsOfFrame(frame) - timing->origin;
        timing->end = media.SecondsOfFrame(media.length) - timing->origin;
        media.timing = std::move(timing);
    }
    return media.timing;
}

int32_t MediaPlayer::FrameAtTime(double secondsAfterFrame0) const
{
    d->RequireOpen();
    return d->media->FrameAt(secondsAfterFrame0 + d->media->SecondsOfFrame(0));
}

void MediaPlayer::SetOverlay(Overlay overlay)
{
    d->overlay = std::move(overlay);
    d->painter.Update();
}

void MediaPlayer::UpdateDisplay()
{
    d->painter.Update();
}

QImage MediaPlayer::CurrentPicture() const
{
    const PicturePtr shown = d->painter.Shown();
    if (!d->HasPicture() || !shown)
        return {};
    PictureConverter converter;
    return converter.Convert(*shown, shown->NaturalSize());
}

void MediaPlayer::SetDecodeAhead(bool on)
{
    d->decodeAhead = on;
    d->UpdateAhead();
}
bool MediaPlayer::DecodeAhead() const
{
    return d->decodeAhead;
}

void MediaPlayer::SetCacheBudget(std::size_t bytes)
{
    d->cache.SetBudget(bytes);
}
std::size_t MediaPlayer::CacheBudget() const
{
    return d->cache.Budget();
}

MediaPlayer::Stats MediaPlayer::MediaStats() const
{
    Stats s;
    if (d->media && d->media->pictures) {
        const FrameServer::Stats& f = d->media->pictures->Stats();
        s.decoded = f.decoded;
        s.seeks = f.seeks;
        s.cacheHits = f.cacheHits;
    }
    if (d->media && d->media->ahead) {
        const media::DecodeAhead::Stats& a = d->media->ahead->stats();
        s.aheadDecoded = a.decoded;
        s.aheadBusy = a.busy;
        s.aheadFailures = a.failures;
    }
    s.clockStandstillUs = d->playback ? d->playback->LongestStandstill() : d->lastStandstill;
    s.cacheBytes = d->cache.Bytes();
    s.cachePeakBytes = d->cache.PeakBytes();
    return s;
}

}  // namespace cuemender
