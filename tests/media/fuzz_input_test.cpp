// SPDX-License-Identifier: GPL-3.0-or-later
// The media fuzz target's harness (fuzz/media_input.h) on real files of every kind and on the
// inputs kept in fuzz_regressions/: each must open, and every command give a picture of a frame
// within the index or an Error, and the sound whole samples or an Error. The harness aborts on
// anything else.
#include "fuzz/media_input.h"
#include "media/byte_source.h"
#include "tests/media/video_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace cuemender::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& path)
{
    return media::ReadWholeFile(path, path);
}

TEST(MediaFuzzInput, EveryKindOfFileOpensAndEveryCommandGivesAPicture)
{
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::XvidPackedAvi, VideoKind::Mpeg2Ps, VideoKind::H264Mkv,
                           VideoKind::H264Mp4, VideoKind::H264Ts, VideoKind::HevcMkv}) {
        SCOPED_TRACE(KindName(kind));
        const std::vector<uint8_t> bytes = Bytes(MakeVideoFixture(kind, 100));
        const fuzz::MediaRun run = fuzz::RunMediaInput(bytes.data(), bytes.size());
        EXPECT_FALSE(run.rejected);
        EXPECT_GE(run.frames, 99);
        EXPECT_EQ(run.pictures, 8);
        EXPECT_EQ(run.errors, 0);
    }
}

TEST(MediaFuzzInput, SoundThatChangesMidwayIsReadThrough)
{
    struct Case {
        SoundChange change;
        SoundContainer container;
    };
    for (const Case& c : {Case{SoundChange::Channels, SoundContainer::Matroska},
                          Case{SoundChange::Channels, SoundContainer::TransportStream},
                          Case{SoundChange::Rate, SoundContainer::Matroska},
                          Case{SoundChange::SampleFormat, SoundContainer::TransportStream}}) {
        SCOPED_TRACE(ChangeName(c.change));
        const std::vector<uint8_t> bytes = Bytes(MakeChangingSoundFixture(c.change, c.container, 0.3));
        const fuzz::MediaRun run = fuzz::RunMediaInput(bytes.data(), bytes.size());
        EXPECT_TRUE(run.rejected);  // no picture
        EXPECT_GT(run.soundBlocks, 10);
    }
}

TEST(MediaFuzzInput, InputsTheFuzzerFoundRunThrough)
{
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CUEMENDER_FUZZ_REGRESSIONS_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<uint8_t> bytes = Bytes(entry.path().string());
        fuzz::RunMediaInput(bytes.data(), bytes.size());
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace cuemender::test
