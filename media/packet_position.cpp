// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/packet_position.h"

#include "common/error.h"

extern "C" {
#include <libavutil/buffer.h>
}

#include <cstring>

namespace cuemender::media {

#ifdef AV_CODEC_FLAG_COPY_OPAQUE

// Carries a packet's byte position through the decoder as the eight bytes of its opaque reference:
// the flag goes on the codec, the packet is marked before decoding, and the position is read back
// from the picture.
void CarryPacketPositions(AVCodecContext* codec)
{
    codec->flags |= AV_CODEC_FLAG_COPY_OPAQUE;
}

void MarkPacketPosition(AVPacket& packet)
{
    // Frees a reference the packet already holds, which would leak once the pointer is
    // overwritten.
    av_buffer_unref(&packet.opaque_ref);
    packet.opaque_ref = av_buffer_alloc(sizeof(int64_t));
    if (packet.opaque_ref == nullptr)
        throw Error("Out of memory");
    std::memcpy(packet.opaque_ref->data, &packet.pos, sizeof(int64_t));
}

int64_t PacketPositionOf(const AVFrame& picture)
{
    // No reference means the packet was not marked.
    if (picture.opaque_ref == nullptr || picture.opaque_ref->size < sizeof(int64_t))
        return -1;
    int64_t pos;
    std::memcpy(&pos, picture.opaque_ref->data, sizeof(int64_t));
    return pos;
}

#else  // FFmpeg 5.1: the decoder fills pkt_pos

void CarryPacketPositions(AVCodecContext*) {}

void MarkPacketPosition(AVPacket&) {}

int64_t PacketPositionOf(const AVFrame& picture)
{
    return picture.pkt_pos;
}

#endif

}  // namespace cuemender::media
