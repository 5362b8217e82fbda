// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded picture as the decoder gave it (shared, never copied), the image it is drawn from
// (converted to the display's size on the decoding side), and the conversion to a QImage of any
// size.

#include "media/ffmpeg_util.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace cuemender::media {

class Picture {
public:
    explicit Picture(FramePtr frame);
    const AVFrame& frame() const { return *frame_; }
    // The decoded picture and its image for the display, if any.
    std::size_t Bytes() const { return bytes_ + imageBytes_; }
    // The decoded picture alone: what the frames decoded ahead will take (few get an image).
    std::size_t DecodedBytes() const { return bytes_; }
    // Width and height as the picture is meant to be seen (non-square pixels widened).
    QSize NaturalSize() const;

    // The picture converted for the display (RGB32, at the size it was converted to); null when
    // it has not been. May be called from any thread.
    QImage Image() const;
    bool HasImage() const { return imageBytes_ != 0; }
    // Replaces the image; Bytes() grows or shrinks with it. Whoever counts this picture's bytes
    // (the cache) is told by the caller.
    void SetImage(QImage image) const;

private:
    FramePtr frame_;
    std::size_t bytes_ = 0;
    mutable std::mutex imageMutex_;
    mutable QImage image_;
    mutable std::atomic<std::size_t> imageBytes_{0};
};

using PicturePtr = std::shared_ptr<const Picture>;

// Which YUV to RGB matrix and range a picture is coded with.
enum class ColorMatrix { Bt601, Bt709, Bt2020 };
struct ColorCoding {
    ColorMatrix matrix = ColorMatrix::Bt601;
    bool fullRange = false;
    bool operator==(const ColorCoding&) const = default;
};
// From what the stream says; a stream that says nothing is BT.709 in HD sizes, BT.601 below.
ColorCoding ColorCodingOf(AVColorSpace space, AVColorRange range, AVPixelFormat format, int width, int height);

// Scales and converts pictures to RGB32 images. One per thread: it keeps its buffers and scalers
// between calls. The usual planar 8-bit formats are scaled in YUV and converted with libyuv;
// every other format goes through swscale.
class PictureConverter {
public:
    PictureConverter() = default;
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    QImage Convert(const Picture& picture, QSize size);

private:
    QImage ConvertWithLibyuv(const AVFrame& source, QSize size);
    QImage ConvertWithSwscale(const AVFrame& source, QSize size);

    ScalerPtr scaler_;     // to the size, in YUV 4:2:0
    ScalerPtr converter_;  // to RGB32, same size
    FramePtr scaled_;
    std::vector<uint8_t> buffer_;  // the scaled YUV planes for libyuv
};

}  // namespace cuemender::media
