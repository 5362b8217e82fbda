// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of a file for playback, decoded and resampled to the output's format, from any time
// on. Read through the same reader as the sound for analysis (see audio_stream.h).

#include "media/audio_stream.h"

#include <QAudioFormat>
#include <QByteArray>

#include <memory>
#include <string>

namespace cuemender::media {

class AudioSource {
public:
    // Throws Error when the file has no sound that can be decoded.
    AudioSource(const std::string& path, const std::string& shownName, const QAudioFormat& output);
    // The same for a file read through `source`.
    AudioSource(std::unique_ptr<ByteSource> source, const std::string& shownName, const QAudioFormat& output);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // The next samples are those from `seconds` (on the file's clock) on.
    void Seek(double seconds) { stream_.Seek(seconds); }
    // The next block of samples; empty at the end of the sound. Throws Error when the file
    // cannot be read.
    QByteArray Read();

private:
    AudioStream stream_;
    SoundBlock block_;
};

}  // namespace cuemender::media
