// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/audio_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEvent>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace cuemender::media {

namespace {

// Plays 16-bit sound through a QAudioSink that is made, started, stopped and deleted in a thread
// of its own. Start and Stop hand their work to that thread as a call and wait for its end. In
// between, the sink pulls samples from a PcmBuffer that Write fills from the caller's thread. The
// buffer pointer, the time played and the running flag are atomics, so they are read without such
// a call.
constexpr int kBufferMicroseconds = 500000;      // sound decoded ahead of the sink
constexpr int kSinkBufferMicroseconds = 100000;  // the sink's own buffer
constexpr int kPollMilliseconds = 5;             // how often the time played is read
const QEvent::Type kRunCall = static_cast<QEvent::Type>(QEvent::registerEventType());

// Samples waiting for the sink; read by the sink's thread, written by the playback thread.
class PcmBuffer : public QIODevice {
public:
    explicit PcmBuffer(int capacity) : capacity_(capacity) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        std::lock_guard lock(mutex_);
        // QIODevice can hold bytes it has read ahead, and these count too.
        return data_.size() + QIODevice::bytesAvailable();
    }
    int Free() const
    {
        std::lock_guard lock(mutex_);
        // Append does not check the capacity, so data_ can outgrow it; the answer is then 0, not
        // negative.
        return std::max<int>(0, capacity_ - static_cast<int>(data_.size()));
    }
    void Append(const QByteArray& pcm)
    {
        std::lock_guard lock(mutex_);
        data_.append(pcm);
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        data_.clear();
    }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        std::lock_guard lock(mutex_);
        const qint64 n = std::min<qint64>(max, data_.size());
        std::copy_n(data_.constData(), n, out);
        data_.remove(0, n);
        // An empty buffer gives 0, which means nothing for now; -1 would mean the end or an error.
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable std::mutex mutex_;
    QByteArray data_;
    int capacity_;
};

}  // namespace

class AudioOutput::Private : public QObject {
public:
    QThread thread;
    QAudioDevice device;
    QAudioFormat format;
    std::atomic<PcmBuffer*> buffer{nullptr};  // lives in `thread`, filled from the playback thread
    QAudioSink* sink = nullptr;               // lives in `thread`
    QTimer* poll = nullptr;
    std::atomic<int64_t> played{0};
    std::atomic<bool> running{false};
    // Runs `call` in `thread` and waits for it. The call and its end travel under a lock of ours
    // (only a bare wake-up event goes through the event queue), so whatever one thread did
    // before is seen by the other.
    void RunInThread(std::function<void()> call)
    {
        std::unique_lock lock(callMutex);
        pendingCall = std::move(call);
        callDone = false;
        QCoreApplication::postEvent(this, new QEvent(kRunCall));
        // The wait gives up callMutex, which event() needs to fetch the call. Calling this from
        // `thread` itself would block the event loop that has to run the call.
        callFinished.wait(lock, [this] { return callDone; });
    }

    bool event(QEvent* e) override
    {
        std::function<void()> call;
        {
            std::lock_guard lock(callMutex);
            if (e->type() != kRunCall)
                return QObject::event(e);
            call = std::move(pendingCall);
        }
        // Runs without callMutex, which only guards the handing over.
        if (call)
            call();
        std::lock_guard lock(callMutex);
        callDone = true;
        callFinished.notify_all();
        return true;
    }

    std::mutex callMutex;
    std::condition_variable callFinished;
    std::function<void()> pendingCall;
    bool callDone = false;

    void StartInThread()
    {
        // Starting again replaces the old stream, and its time counts from 0.
        StopInThread();
        // At 48000 Hz, stereo and 16 bits a second takes 192000 bytes, so this holds 96000 and the
        // sink's own buffer 19200.
        auto* made = new PcmBuffer(format.bytesForDuration(kBufferMicroseconds));
        made->open(QIODevice::ReadOnly);
        buffer = made;
        sink = new QAudioSink(device, format);
        sink->setBufferSize(format.bytesForDuration(kSinkBufferMicroseconds));
        played = 0;
        sink->start(made);
        // start() returns nothing here, so a failure shows only in the error and the state.
        running = sink->error() == QAudio::NoError && sink->state() != QAudio::StoppedState;
        if (!running) {
            StopInThread();
            return;
        }
        poll = new QTimer;
        poll->setInterval(kPollMilliseconds);
        QObject::connect(poll, &QTimer::timeout, poll, [this] {
            if (sink)
                played = sink->processedUSecs();
        });
        poll->start();
    }

    void StopInThread()
    {
        // The timer goes first because it reads the sink, and the buffer last because the sink
        // reads from it until stopped.
        delete poll;
        poll = nullptr;
        if (sink) {
            sink->stop();
            delete sink;
            sink = nullptr;
        }
        delete buffer.exchange(nullptr);
        running = false;
    }
};

AudioOutput::AudioOutput() : d(std::make_unique<Private>())
{
    d->device = QMediaDevices::defaultAudioOutput();
    if (!d->device.isNull()) {
        QAudioFormat format = d->device.preferredFormat();
        format.setSampleFormat(QAudioFormat::Int16);
        // A device that prefers 6 channels is given 2.
        format.setChannelCount(std::clamp(format.channelCount(), 1, 2));
        if (format.sampleRate() <= 0)
            format.setSampleRate(48000);
        if (!d->device.isFormatSupported(format)) {
            format.setSampleRate(48000);
            format.setChannelCount(2);
        }
        d->format = format;
    }
    // From here on, events posted to d are handled in its thread, which is what RunInThread relies
    // on.
    d->moveToThread(&d->thread);
    d->thread.start();
}

AudioOutput::~AudioOutput()
{
    // Has to come before quit(), since stopping the sink needs the thread's event loop.
    Stop();
    d->thread.quit();
    d->thread.wait();
}

bool AudioOutput::Available() const
{
    return !d->device.isNull() && d->format.isValid();
}
QAudioFormat AudioOutput::Format() const
{
    return d->format;
}

bool AudioOutput::Start()
{
    if (!Available())
        return false;
    d->RunInThread([this] { d->StartInThread(); });
    return d->running;
}

void AudioOutput::Stop()
{
    if (d->thread.isRunning())
        d->RunInThread([this] { d->StopInThread(); });
}

int AudioOutput::FreeBytes() const
{
    PcmBuffer* buffer = d->buffer;
    return d->running && buffer ? buffer->Free() : 0;
}

void AudioOutput::Write(const QByteArray& pcm)
{
    PcmBuffer* buffer = d->buffer;
    if (d->running && buffer)
        buffer->Append(pcm);
}

int64_t AudioOutput::PlayedMicroseconds() const
{
    // As of the last poll, so a few milliseconds behind; after Stop the last value stays until the
    // next Start.
    return d->played;
}
bool AudioOutput::Running() const
{
    return d->running;
}

}  // namespace cuemender::media
