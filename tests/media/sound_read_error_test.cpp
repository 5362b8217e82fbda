// SPDX-License-Identifier: GPL-3.0-or-later
// Playback and analysis read the sound through one reader: a disk that fails to read part way is
// an error for both, never the end of the sound.
#include "common/error.h"
#include "media/analysis_audio.h"
#include "media/audio_source.h"
#include "media/byte_source.h"
#include "tests/media/player_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace cuemender::test {
namespace {

// Checks that a read failure half way through a sound reaches the caller as an error, whichever
// reader is used. Each entry pairs a name with a function that drains a byte source and returns
// the seconds it got, and the parameterized test runs once per entry. The test first reads an
// intact copy in memory to prove the fixture plays in full, then a copy that fails after half its
// bytes, which must throw.
struct SoundReader {
    const char* name;
    // Reads the whole sound of the file behind `source`; returns the seconds read.
    std::function<double(std::unique_ptr<media::ByteSource>)> readAll;
};

double ReadForAnalysis(std::unique_ptr<media::ByteSource> source)
{
    media::AnalysisAudio audio(std::move(source), "clip", 16000, 1);
    media::AudioBlock block;
    double seconds = 0;
    // With one channel out, samples divided by the rate are seconds: 8000 samples count as 0.5.
    while (audio.Read(block))
        seconds += static_cast<double>(block.samples.size()) / 16000;
    return seconds;
}

double ReadForPlayback(std::unique_ptr<media::ByteSource> source)
{
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    media::AudioSource audio(std::move(source), "clip", format);
    audio.Seek(0);
    double seconds = 0;
    // An empty block ends the loop, so an error reported that way would return a short length and
    // reach ADD_FAILURE. A second is 192000 bytes: 48000 frames of two 16-bit samples.
    for (QByteArray pcm = audio.Read(); !pcm.isEmpty(); pcm = audio.Read())
        seconds += static_cast<double>(pcm.size()) / (48000 * 2 * 2);
    return seconds;
}

class SoundReadError : public ::testing::TestWithParam<SoundReader> {};

TEST_P(SoundReadError, IsAnErrorNotTheEnd)
{
    const std::string kIoError = media::AvErrorText(AVERROR(EIO));
    FixtureOptions options;
    options.sound = true;
    for (const VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::H264Mkv, VideoKind::SoundOnly}) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = MakeVideoFixture(kind, 100, options);
        const std::vector<uint8_t> bytes = media::ReadWholeFile(path, path);
        // 100 pictures at the default 25 fps last 4 s.
        EXPECT_NEAR(GetParam().readAll(std::make_unique<media::MemoryByteSource>(bytes)), 4.0, 0.2);
        auto failing = std::make_unique<media::MemoryByteSource>(bytes);
        failing->FailAfter(bytes.size() / 2);
        try {
            const double seconds = GetParam().readAll(std::move(failing));
            ADD_FAILURE() << "the sound ended after " << seconds << " s";
        } catch (const Error& e) {
            // Both readers were given the name "clip", so one expected text serves both.
            EXPECT_EQ(std::string(e.what()), "Cannot read video file clip: " + kIoError);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, SoundReadError,
                         ::testing::Values(SoundReader{"analysis", ReadForAnalysis},
                                           SoundReader{"playback", ReadForPlayback}),
                         [](const ::testing::TestParamInfo<SoundReader>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace cuemender::test
