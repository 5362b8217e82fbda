// SPDX-License-Identifier: GPL-3.0-or-later
// The index scan tells a disk that fails part way from the end of the file: the file is served
// to FFmpeg from memory by a reader that can be made to fail after a number of bytes.
#include "media/ffmpeg_util.h"
#include "media/frame_index.h"
#include "tests/media/video_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cuemender::test {
namespace {

using media::FrameIndex;
using media::ReadFailed;

struct Disk {
    std::vector<char> bytes;
    size_t failAfter = 0;  // reads from here on fail with EIO
    size_t at = 0;
};

int ReadDisk(void* opaque, uint8_t* out, int size)
{
    Disk& disk = *static_cast<Disk*>(opaque);
    if (disk.at >= disk.failAfter)
        return disk.at >= disk.bytes.size() ? AVERROR_EOF : AVERROR(EIO);
    const size_t n = std::min({static_cast<size_t>(size), disk.bytes.size() - disk.at, disk.failAfter - disk.at});
    std::memcpy(out, disk.bytes.data() + disk.at, n);
    disk.at += n;
    return static_cast<int>(n);
}

int64_t SeekDisk(void* opaque, int64_t offset, int whence)
{
    Disk& disk = *static_cast<Disk*>(opaque);
    if (whence == AVSEEK_SIZE)
        return static_cast<int64_t>(disk.bytes.size());
    disk.at = static_cast<size_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(disk.bytes.size())));
    return offset;
}

// Opens the file, then scans it with reads past `failAt` failing; the number of frames, or -1
// for a read error.
int ScanFrames(Disk& disk, size_t failAt)
{
    disk.at = 0;
    disk.failAfter = disk.bytes.size();
    constexpr int kBlock = 4096;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBlock));
    AVIOContext* io = avio_alloc_context(buffer, kBlock, 0, &disk, ReadDisk, nullptr, SeekDisk);
    AVFormatContext* raw = avformat_alloc_context();
    raw->pb = io;
    EXPECT_EQ(avformat_open_input(&raw, nullptr, nullptr, nullptr), 0);
    media::FormatPtr format(raw);
    EXPECT_GE(avformat_find_stream_info(format.get(), nullptr), 0);
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    disk.failAfter = failAt;
    int frames = -1;
    try {
        frames = media::ScanFrameIndex(format.get(), stream, {}).Count();
    } catch (const ReadFailed& failure) {
        EXPECT_EQ(failure.code, AVERROR(EIO));
    }
    format.reset();
    av_freep(&io->buffer);
    avio_context_free(&io);
    return frames;
}

TEST(ScanReadError, ADiskFailingPartWayIsAnErrorAndNotTheEnd)
{
    for (VideoKind kind : {VideoKind::Mpeg4Avi, VideoKind::H264Mkv, VideoKind::Mpeg2Ps}) {
        SCOPED_TRACE(KindName(kind));
        std::ifstream file(MakeVideoFixture(kind, 200), std::ios::binary);
        Disk disk;
        disk.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        EXPECT_EQ(ScanFrames(disk, disk.bytes.size()), ExpectedLength(kind, 200));
        EXPECT_EQ(ScanFrames(disk, disk.bytes.size() / 2), -1);
    }
}

}  // namespace
}  // namespace cuemender::test
