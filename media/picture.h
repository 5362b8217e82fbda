// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded picture as the decoder gave it (shared, never copied), and its conversion to a
// QImage of any size.

#include "media/ffmpeg_util.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <memory>

namespace cuemender::media {

class Picture {
public:
    explicit Picture(FramePtr frame);
    const AVFrame& frame() const { return *frame_; }
    std::size_t Bytes() const { return bytes_; }
    // Width and height as the picture is meant to be seen (non-square pixels widened).
    QSize NaturalSize() const;

private:
    FramePtr frame_;
    std::size_t bytes_ = 0;
};

using PicturePtr = std::shared_ptr<const Picture>;

// Scales and converts pictures to RGB32 images. One per thread: it keeps its scalers between
// calls. Scaling is done in YUV before the conversion to RGB, which is several times faster in
// swscale than scaling straight into RGB.
class PictureConverter {
public:
    PictureConverter() = default;
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    QImage Convert(const Picture& picture, QSize size);

private:
    ScalerPtr scaler_;     // to the size, in YUV 4:2:0
    ScalerPtr converter_;  // to RGB32, same size
    FramePtr scaled_;
};

}  // namespace cuemender::media
