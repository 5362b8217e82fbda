// SPDX-License-Identifier: GPL-3.0-or-later
// Sound whose channels, rate or sample format change midway without a gap, as broadcast
// recordings change around adverts: playback and analysis read every piece, on one unbroken
// clock, and seek into any of them.
#include "media/analysis_audio.h"
#include "media/audio_source.h"
#include "tests/media/video_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace cuemender::test {
namespace {

constexpr double kPiece = 1.0;  // seconds of each of the three pieces

struct Recording {
    SoundChange change;
    SoundContainer container;
};

const Recording kRecordings[] = {
    {SoundChange::Channels, SoundContainer::Matroska},
    {SoundChange::Channels, SoundContainer::TransportStream},
    {SoundChange::Rate, SoundContainer::Matroska},
    {SoundChange::Rate, SoundContainer::TransportStream},
    {SoundChange::SampleFormat, SoundContainer::TransportStream},
};

std::string Describe(const Recording& r)
{
    return std::string(ChangeName(r.change)) + (r.container == SoundContainer::Matroska ? " in MKV" : " in TS");
}

// The root mean square of each whole tenth of a second of `samples`.
std::vector<double> TenthLevels(const std::vector<float>& samples, int rate, int channels)
{
    const size_t tenth = static_cast<size_t>(rate / 10 * channels);
    std::vector<double> levels;
    for (size_t at = 0; at + tenth <= samples.size(); at += tenth) {
        double squares = 0;
        for (size_t i = at; i < at + tenth; ++i)
            squares += double(samples[i]) * samples[i];
        levels.push_back(std::sqrt(squares / double(tenth)));
    }
    return levels;
}

TEST(ChangingSound, AnalysisReadsEveryPieceOnOneClockAndSeeksIntoEach)
{
    for (const Recording& r : kRecordings) {
        SCOPED_TRACE(Describe(r));
        for (const int channels : {1, 2}) {
            SCOPED_TRACE(std::to_string(channels) + " channels out");
            constexpr int kRate = 16000;
            media::AnalysisAudio audio(MakeChangingSoundFixture(r.change, r.container, kPiece), kRate, channels);
            media::AudioBlock block;
            std::vector<float> all;
            double first = -1, end = -1;
            while (audio.Read(block)) {
                ASSERT_EQ(block.samples.size() % channels, 0u);
                if (first < 0)
                    first = block.start;
                else
                    ASSERT_NEAR(block.start, end, 1.0 / kRate) << "after " << end - first << " s";
                end = block.start + double(block.samples.size() / channels) / kRate;
                all.insert(all.end(), block.samples.begin(), block.samples.end());
            }
            EXPECT_NEAR(end - first, 3 * kPiece, 0.1);
            // The tone is heard all through: no piece is lost or turned to silence.
            const std::vector<double> levels = TenthLevels(all, kRate, channels);
            ASSERT_GE(levels.size(), 29u);
            for (size_t i = 0; i < levels.size(); ++i) {
                EXPECT_GT(levels[i], 0.01) << "at " << double(i) / 10 << " s";
                EXPECT_LT(levels[i], 0.75) << "at " << double(i) / 10 << " s";
            }
            // Into the changed piece, back to the first, on to the last.
            for (const double at : {1.5, 0.3, 2.6}) {
                audio.Seek(first + at * kPiece);
                ASSERT_TRUE(audio.Read(block)) << "at " << at;
                EXPECT_NEAR(block.start, first + at * kPiece, 1.0 / kRate) << "at " << at;
                double read = 0;
                while (audio.Read(block))
                    read += double(block.samples.size() / channels) / kRate;
                EXPECT_NEAR(read, end - first - at * kPiece, 0.1) << "at " << at;
            }
        }
    }
}

TEST(ChangingSound, PlaybackPlaysEveryPiece)
{
    for (const Recording& r : kRecordings) {
        SCOPED_TRACE(Describe(r));
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(2);
        format.setSampleFormat(QAudioFormat::Int16);
        media::AudioSource audio(MakeChangingSoundFixture(r.change, r.container, kPiece), "recording", format);
        for (const double from : {0.0, 1.5}) {
            audio.Seek(from);
            std::vector<float> all;
            for (QByteArray pcm = audio.Read(); !pcm.isEmpty(); pcm = audio.Read()) {
                ASSERT_EQ(pcm.size() % 4, 0);
                std::vector<int16_t> values(static_cast<size_t>(pcm.size()) / 2);
                std::memcpy(values.data(), pcm.constData(), static_cast<size_t>(pcm.size()));
                for (const int16_t v : values)
                    all.push_back(float(v) / 32768.0f);
            }
            // The fixture's clock may not start at 0: what plays from 1.5 s is at most 1.5 s less.
            const double seconds = double(all.size() / 2) / 48000;
            EXPECT_GE(seconds, 3 * kPiece - from - 0.1) << "from " << from;
            EXPECT_LE(seconds, 3 * kPiece + 0.1) << "from " << from;
            for (const double level : TenthLevels(all, 48000, 2))
                EXPECT_GT(level, 0.01) << "from " << from;
        }
    }
}

}  // namespace
}  // namespace cuemender::test
