// SPDX-License-Identifier: GPL-3.0-or-later
// The sound for analysis: every sample once, at the rate and channels asked for, each block
// with the time of its first sample, from the start or from any position.
#include "common/error.h"
#include "media/analysis_audio.h"
#include "tests/media/video_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace cuemender::test {
namespace {

using media::AnalysisAudio;
using media::AudioBlock;

constexpr int kFrames = 100;  // 4 s at 25 frames a second
constexpr double kToneHz = 440;

// How well the samples follow the fixtures' tone with its phase at `start`: near 1 when the
// start time is right to a fraction of a millisecond.
double ToneMatch(const AudioBlock& block, int rate)
{
    double dot = 0, energy = 0, tone = 0;
    for (size_t i = 0; i < block.samples.size(); ++i) {
        const double expected = std::sin(2 * std::numbers::pi * kToneHz * (block.start + double(i) / rate));
        dot += block.samples[i] * expected;
        energy += block.samples[i] * block.samples[i];
        tone += expected * expected;
    }
    return energy > 0 ? dot / std::sqrt(energy * tone) : 0;
}

TEST(AnalysisAudio, GivesEverySampleOnceWithItsTimeFromAnyPosition)
{
    struct Case {
        VideoKind kind;
        int rate;
        int channels;
    };
    for (const Case& c : {Case{VideoKind::SoundOnly, 16000, 1}, Case{VideoKind::SoundOnly, 48000, 2},
                          Case{VideoKind::Mpeg4Avi, 16000, 1}, Case{VideoKind::H264Mkv, 22050, 1},
                          Case{VideoKind::Mpeg2Ps, 16000, 2}}) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " at " + std::to_string(c.rate));
        FixtureOptions options;
        options.sound = true;
        AnalysisAudio audio(MakeVideoFixture(c.kind, kFrames, options), c.rate, c.channels);
        const double seconds = kFrames / 25.0;
        EXPECT_NEAR(audio.DurationSeconds(), seconds, 0.1);

        // From the start: blocks follow each other without gaps or overlaps.
        AudioBlock block;
        double end = -1;
        size_t frames = 0;
        while (audio.Read(block)) {
            ASSERT_EQ(block.samples.size() % c.channels, 0u);
            if (end >= 0) {
                ASSERT_NEAR(block.start, end, 1.0 / c.rate);
            }
            end = block.start + double(block.samples.size() / c.channels) / c.rate;
            frames += block.samples.size() / c.channels;
            for (float s : block.samples)
                ASSERT_LE(std::abs(s), 1.0f);
        }
        EXPECT_NEAR(double(frames) / c.rate, seconds, 0.1);

        // From a position, back and forth: the first block starts there.
        for (double at : {2.3, 0.7, 3.1}) {
            audio.Seek(at);
            ASSERT_TRUE(audio.Read(block));
            EXPECT_NEAR(block.start, at, 1.0 / c.rate);
            if (c.kind == VideoKind::SoundOnly && c.channels == 1) {  // exact samples: the tone's phase tells
                EXPECT_GT(ToneMatch(block, c.rate), 0.99) << "at " << at;
            }
        }
    }
}

TEST(AnalysisAudio, AFileWithoutSoundFailsToOpen)
{
    const std::string path = MakeVideoFixture(VideoKind::Mpeg4Avi, 30);
    try {
        AnalysisAudio audio(path, 16000, 1);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open video file " + path + ": it holds no sound");
    }
}

}  // namespace
}  // namespace cuemender::test
