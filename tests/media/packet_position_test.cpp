// SPDX-License-Identifier: GPL-3.0-or-later
// Every decoded picture knows the packet it was decoded from, through B-frame reordering and the
// decoder's own threads: the position of a different packet would name the wrong frame.
#include "media/ffmpeg_util.h"
#include "media/packet_position.h"
#include "tests/media/player_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace cuemender::test {
namespace {

class PacketPosition : public ::testing::TestWithParam<VideoKind> {};

TEST_P(PacketPosition, EveryPictureNamesAPacketOnceInPresentationOrder)
{
    constexpr int kFrames = 60;
    const std::string path = MakeVideoFixture(GetParam(), kFrames);
    media::FormatPtr format = media::OpenFormat(path, path);
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(stream, 0);
    // Two threads, but one where the decoder's threads are set (ThreadSanitizer cannot follow
    // FFmpeg's own hand-overs between them).
    const int threads = std::getenv("CUEMENDER_DECODER_THREADS") != nullptr ? 1 : 2;
    media::CodecPtr codec = media::OpenDecoder(format->streams[stream], threads, path);
    media::PacketPtr packet = media::AllocPacket();
    media::FramePtr frame = media::AllocFrame();
    std::vector<int64_t> sent, named;
    auto receive = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            named.push_back(media::PacketPositionOf(*frame));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && packet->size > 0) {
            sent.push_back(packet->pos);
            media::MarkPacketPosition(*packet);
            avcodec_send_packet(codec.get(), packet.get());
            receive();
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(codec.get(), nullptr);
    receive();

    ASSERT_EQ(named.size(), sent.size());
    std::vector<int64_t> sortedSent = sent, sortedNamed = named;
    std::sort(sortedSent.begin(), sortedSent.end());
    std::sort(sortedNamed.begin(), sortedNamed.end());
    EXPECT_EQ(sortedNamed, sortedSent);  // each packet's position once, none made up
    EXPECT_NE(named, sent);              // the B-frames really came out of order
}

INSTANTIATE_TEST_SUITE_P(Kinds, PacketPosition,
                         ::testing::Values(VideoKind::H264Mkv, VideoKind::HevcMkv, VideoKind::Mpeg2Ps,
                                           VideoKind::H264Mp4),
                         KindCaseName);

}  // namespace
}  // namespace cuemender::test
