// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/analysis_audio.h"

#include <cstring>

namespace cuemender::media {

namespace {
// Gives the sound of a file as interleaved floats, block by block. The constructors only choose
// the sample format for stream_, which does the decoding; Read then fetches raw bytes into bytes_
// and copies them out. bytes_ is a member so that its storage is reused between calls.
SoundFormat FloatSamples(int sampleRate, int channels)
{
    return {sampleRate, channels, AV_SAMPLE_FMT_FLT};
}
}  // namespace

AnalysisAudio::AnalysisAudio(const std::string& path, int sampleRate, int channels)
    : stream_(path, path, FloatSamples(sampleRate, channels))
{
}

AnalysisAudio::AnalysisAudio(std::unique_ptr<ByteSource> source, const std::string& shownName, int sampleRate,
                             int channels)
    : stream_(std::move(source), shownName, FloatSamples(sampleRate, channels))
{
}

AnalysisAudio::~AnalysisAudio() = default;

bool AnalysisAudio::Read(AudioBlock& block)
{
    // Cleared first, so that a false return leaves no old samples behind.
    block.samples.clear();
    if (!stream_.Read(bytes_))
        return false;
    block.start = bytes_.start;
    block.samples.resize(bytes_.bytes.size() / sizeof(float));
    std::memcpy(block.samples.data(), bytes_.bytes.data(), block.samples.size() * sizeof(float));
    return true;
}

}  // namespace cuemender::media
