// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which packet a decoded picture came from: the packet's byte position in the file, carried
// through the decoder. FFmpeg 5.1 fills AVFrame::pkt_pos itself; from FFmpeg 6 on, where that
// field is on its way out, the position rides along as the packet's opaque reference
// (AV_CODEC_FLAG_COPY_OPAQUE), which the decoder hands on to the picture made from it.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdint>

namespace cuemender::media {

// Makes `codec` hand each packet's mark on to its pictures; call before avcodec_open2.
void CarryPacketPositions(AVCodecContext* codec);
// Marks a packet with its position before it goes to the decoder. Throws Error("Out of memory").
void MarkPacketPosition(AVPacket& packet);
// The byte position of the packet `picture` was decoded from; -1 when unknown.
int64_t PacketPositionOf(const AVFrame& picture);

}  // namespace cuemender::media
