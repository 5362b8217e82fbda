// SPDX-License-Identifier: GPL-3.0-or-later
// Faults while a video is open: a disk that fails to read part way, a cache with no memory, and
// many files opened and closed in one run. The files are served from memory by a reader that can
// be made to fail from a byte on, as a disk with a bad sector there would.
#include "common/error.h"
#include "media/byte_source.h"
#include "media/frame_cache.h"
#include "media/picture_source.h"
#include "media/video_decoder.h"
#include "tests/media/player_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cuemender::test {
namespace {

using media::FrameCache;
using media::MemoryByteSource;
using media::PictureSource;
using media::VideoDecoder;

constexpr int kFrames = 120;
constexpr int kLongerFrames = 300;  // more than FFmpeg's read buffer holds in every kind
const std::string kIoError = media::AvErrorText(AVERROR(EIO));

struct OpenVideo {
    MemoryByteSource* disk = nullptr;  // owned by the decoder inside `pictures`
    std::unique_ptr<PictureSource> pictures;
};

// Opens the file from memory as the player does: decoder, index scan, then the picture source.
OpenVideo OpenFromMemory(const std::string& path, FrameCache& cache, size_t failAfter = SIZE_MAX)
{
    auto disk = std::make_unique<MemoryByteSource>(media::ReadWholeFile(path, path));
    disk->FailAfter(failAfter);
    OpenVideo video;
    video.disk = disk.get();
    auto decoder = std::make_unique<VideoDecoder>(std::move(disk), "clip");
    media::FrameIndex index = decoder->Scan({});
    video.pictures = std::make_unique<PictureSource>(std::move(decoder), std::move(index), cache);
    return video;
}

int64_t FileBytes(const std::string& path)
{
    return static_cast<int64_t>(media::ReadWholeFile(path, path).size());
}

// The index drawn into the picture of `frame`, or -2 when the source gave an Error.
int PictureIndex(PictureSource& pictures, FrameCache& cache, int frame)
{
    try {
        cache.SetFocus(frame);
        media::PicturePtr picture = pictures.Get(frame);
        if (!picture)
            return -3;
        media::PictureConverter converter;
        return ReadFrameIndex(converter.Convert(*picture, {160, 120}));
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read video file clip: " + kIoError);
        return -2;
    }
}

const std::vector<VideoKind> kKinds = {VideoKind::Mpeg4Avi, VideoKind::XvidPackedAvi, VideoKind::Mpeg2Ps,
                                       VideoKind::H264Mkv,  VideoKind::H264Mp4,       VideoKind::H264Ts};

TEST(DiskFaults, AReadErrorWhileOpeningFailsTheOpenWithAMessage)
{
    for (VideoKind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = MakeVideoFixture(kind, kFrames);
        for (int64_t failAt : {int64_t{0}, FileBytes(path) / 2, FileBytes(path) - 1}) {
            SCOPED_TRACE(failAt);
            FrameCache cache;
            try {
                OpenFromMemory(path, cache, static_cast<size_t>(failAt));
                ADD_FAILURE() << "opened";
            } catch (const Error& e) {
                const std::string message = e.what();
                EXPECT_EQ(message.rfind("Cannot open video file clip: ", 0), 0u) << message;
                EXPECT_NE(message.find(kIoError), std::string::npos) << message;
            }
        }
    }
}

TEST(DiskFaults, AReadErrorAfterOpeningGivesAnErrorAndNeverAWrongPicture)
{
    for (VideoKind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = MakeVideoFixture(kind, kLongerFrames);
        FrameCache cache(0);  // every picture is read again from the disk
        OpenVideo video = OpenFromMemory(path, cache);
        const int last = video.pictures->Index().Count() - 1;
        video.disk->FailAfter(static_cast<size_t>(FileBytes(path) * 2 / 3));
        for (int frame : {0, 1})
            EXPECT_EQ(PictureIndex(*video.pictures, cache, frame), ExpectedIndexAt(kind, frame));
        // Frames after the bad part give errors, also when asked again, and so does a step back
        // from there; going back to the start may work again or fail, never show another frame.
        int errors = 0;
        for (int frame : {last, last, last - 1, 2, last / 2, 0, 1}) {
            SCOPED_TRACE(frame);
            const int shown = PictureIndex(*video.pictures, cache, frame);
            if (shown == -2)
                ++errors;
            else
                EXPECT_EQ(shown, ExpectedIndexAt(kind, frame));
        }
        EXPECT_GE(errors, 3);
    }
}

TEST(DiskFaults, WithNoMemoryForTheCacheEveryPictureIsStillExact)
{
    for (VideoKind kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        FrameCache cache(0);
        OpenVideo video = OpenFromMemory(MakeVideoFixture(kind, kFrames), cache);
        const int last = video.pictures->Index().Count() - 1;
        std::vector<int> frames;
        for (int f = 0; f <= 30; ++f)
            frames.push_back(f);  // steps forward over a key frame
        for (int f = 29; f >= 20; --f)
            frames.push_back(f);  // and back over it
        for (int f : {last, last - 1, last - 2, 60, 13, 12, 11, 97, 0})
            frames.push_back(f);  // jumps
        for (int frame : frames)
            ASSERT_EQ(PictureIndex(*video.pictures, cache, frame), ExpectedIndexAt(kind, frame)) << "frame " << frame;
        EXPECT_EQ(cache.Bytes(), 0u);
    }
}

// Under the sanitizer suite this shows that opening and closing leaks nothing.
TEST(DiskFaults, OpeningAndClosingManyFilesInOneRun)
{
    std::vector<std::string> paths;
    for (VideoKind kind : kKinds)
        paths.push_back(MakeVideoFixture(kind, kFrames));
    std::vector<int> lengths(paths.size(), 0);
    MediaPlayer player;
    for (int cycle = 0; cycle < 200; ++cycle) {
        const size_t which = static_cast<size_t>(cycle) % paths.size();
        OpenFixture(player, paths[which]);
        if (lengths[which] == 0)
            lengths[which] = player.Length();
        ASSERT_EQ(player.Length(), lengths[which]);
        ASSERT_EQ(ShownIndex(player), 0);
        player.Close();
    }
}

}  // namespace
}  // namespace cuemender::test
