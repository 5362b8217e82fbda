// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/elementary_stream.h"

namespace cuemender::media {

namespace {

constexpr uint8_t kPictureStart = 0x00;
constexpr uint8_t kSliceFirst = 0x01;
constexpr uint8_t kSliceLast = 0xAF;
constexpr uint8_t kExtensionStart = 0xB5;
constexpr uint8_t kPictureCodingExtension = 8;
constexpr uint8_t kFramePicture = 3;  // picture_structure of a frame; 1 and 2 are fields

// The position of the code byte of the next start code (00 00 01 xx) at or after `from`, or `size`.
size_t NextStartCode(const uint8_t* data, size_t size, size_t from)
{
    for (size_t i = from; i + 3 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return i + 3;
    }
    return size;
}

}  // namespace

MpegPicture MpegPictureReader::Read(const uint8_t* data, size_t size)
{
    MpegPicture started = MpegPicture::None;
    size_t code = NextStartCode(data, size, 0);
    while (code < size) {
        if (data[code] != kPictureStart || code + 2 >= size) {
            code = NextStartCode(data, size, code + 1);
            continue;
        }
        // picture_start_code, temporal_reference (10 bits), picture_coding_type (3 bits)
        const int type = (data[code + 2] >> 3) & 7;
        // MPEG-2 puts the picture coding extension right after the header, before the slices.
        uint8_t structure = kFramePicture;
        size_t next = NextStartCode(data, size, code + 1);
        while (next < size && !(data[next] >= kSliceFirst && data[next] <= kSliceLast) && data[next] != kPictureStart) {
            if (data[next] == kExtensionStart && next + 3 < size && (data[next + 1] >> 4) == kPictureCodingExtension)
                structure = data[next + 3] & 3;
            next = NextStartCode(data, size, next + 1);
        }
        bool startsFrame = true;
        if (structure != kFramePicture && structure != 0) {
            startsFrame = !firstFieldOpen_;
            firstFieldOpen_ = !firstFieldOpen_;
        } else {
            firstFieldOpen_ = false;
        }
        if (startsFrame && started == MpegPicture::None && type >= 1 && type <= 4)
            started = type == 1 ? MpegPicture::Intra : type == 3 ? MpegPicture::Bidirectional : MpegPicture::Anchor;
        // A frame picture fills the packet: its slices need not be searched for another header.
        if (structure == kFramePicture && started != MpegPicture::None)
            break;
        code = next;
    }
    return started;
}

int MpegDisplayOrder::Add(MpegPicture picture)
{
    if (picture == MpegPicture::None)
        return -1;
    const int index = static_cast<int>(frames_.size());
    frames_.push_back(-1);
    if (picture == MpegPicture::Bidirectional) {
        frames_.back() = shown_++;
    } else {
        if (heldAnchor_ >= 0)
            frames_[static_cast<size_t>(heldAnchor_)] = shown_++;
        heldAnchor_ = index;
    }
    return index;
}

int MpegDisplayOrder::Finish()
{
    if (heldAnchor_ >= 0)
        frames_[static_cast<size_t>(heldAnchor_)] = shown_++;
    heldAnchor_ = -1;
    return shown_;
}

}  // namespace cuemender::media
