// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/audio_source.h"

namespace cuemender::media {

namespace {
// The output takes 16-bit samples.
SoundFormat OutputSamples(const QAudioFormat& output)
{
    return {output.sampleRate(), output.channelCount(), AV_SAMPLE_FMT_S16};
}
}  // namespace

AudioSource::AudioSource(const std::string& path, const std::string& shownName, const QAudioFormat& output)
    : stream_(path, shownName, OutputSamples(output))
{
}

AudioSource::AudioSource(std::unique_ptr<ByteSource> source, const std::string& shownName, const QAudioFormat& output)
    : stream_(std::move(source), shownName, OutputSamples(output))
{
}

AudioSource::~AudioSource() = default;

QByteArray AudioSource::Read()
{
    // The stream returns true only with a block that holds samples, so an empty array means the
    // end and not a pause.
    if (!stream_.Read(block_))
        return {};
    // A deep copy, because the next Read overwrites block_. The block's start time is not handed
    // on; a caller has to count from its own Seek.
    return QByteArray(reinterpret_cast<const char*>(block_.bytes.data()), static_cast<qsizetype>(block_.bytes.size()));
}

}  // namespace cuemender::media
