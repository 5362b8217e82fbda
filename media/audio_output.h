// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound output through QAudioSink. The sink lives in a thread of its own and pulls samples from
// a buffer that the playback thread fills, so that neither a busy user interface nor decoding
// makes it run dry. Without an output device it reports so and plays nothing.

#include <QAudioFormat>
#include <QByteArray>

#include <cstdint>
#include <memory>

namespace cuemender::media {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False when the system has no sound output.
    bool Available() const;
    QAudioFormat Format() const;

    // Starts a new stream; false when the device cannot play.
    bool Start();
    void Stop();

    // Space in the buffer for more samples, and adding them (any thread).
    int FreeBytes() const;
    void Write(const QByteArray& pcm);
    // Microseconds of sound played since Start, and whether the device is playing at all.
    int64_t PlayedMicroseconds() const;
    bool Running() const;

    class Private;

private:
    std::unique_ptr<Private> d;
};

}  // namespace cuemender::media
