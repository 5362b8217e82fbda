// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of a raw MPEG-1/MPEG-2 video stream (no program stream around it). FFmpeg makes up
// the timestamps of such a stream, so the order in which its pictures are shown is read from their
// picture headers instead: the decoder shows a B-picture as soon as it is decoded, and an I- or
// P-picture (an anchor) once the next anchor has been decoded, or at the end of the stream.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cuemender::media {

// What a packet of the stream starts, from its picture headers.
enum class MpegPicture {
    None,           // no picture of its own: no picture header, or only the second field of a frame
    Anchor,         // an I-, P- or D-picture (MPEG-1 DC pictures are intra only)
    Intra,          // an I-picture: also an anchor, and a place where decoding can start
    Bidirectional,  // a B-picture
};

// Reads the picture headers of the packets of one stream in decode order. Two field pictures make
// one frame: the packet that holds the first field starts it.
class MpegPictureReader {
public:
    MpegPicture Read(const uint8_t* data, size_t size);

private:
    bool firstFieldOpen_ = false;  // a field picture came whose second field has not
};

// Numbers the frames of packets in decode order by display order.
class MpegDisplayOrder {
public:
    // The next packet in decode order. Returns the index it has among the packets that start a frame
    // (the order in which FrameOf answers), or -1 when it starts none.
    int Add(MpegPicture picture);
    // Ends the stream: the held anchor is shown last. Returns the number of frames.
    int Finish();
    // The display number of the index-th frame in decode order; valid after Finish.
    int32_t FrameOf(int index) const { return frames_[static_cast<size_t>(index)]; }
    // The display numbers of all frames in decode order (moved out; Finish first).
    std::vector<int32_t> Take() { return std::move(frames_); }

private:
    std::vector<int32_t> frames_;
    int heldAnchor_ = -1;  // index of the anchor not shown yet
    int32_t shown_ = 0;
};

}  // namespace cuemender::media
