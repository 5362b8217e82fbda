#include "media/picture.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <cmath>

namespace cuemender::media {

Picture::Picture(FramePtr frame) : frame_(std::move(frame))
{
    for (const AVBufferRef* buffer : frame_->buf)
        if (buffer != nullptr)
            bytes_ += buffer->size;
    if (bytes_ == 0) {
        for (int plane = 0; plane < AV_NUM_DATA_POINTERS && frame_->data[plane]; ++plane)
            bytes_ += static_cast<std::size_t>(std::abs(frame_->linesize[plane])) * frame_->height;
    }
    bytes_ += sizeof(AVFrame);
}

QSize Picture::NaturalSize() const
{
    const AVRational sar = frame_->sample_aspect_ratio;
    int width = frame_->width;
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = static_cast<int>(std::lround(width * av_q2d(sar)));
    return {width, frame_->height};
}

PictureConverter::~PictureConverter() { sws_freeContext(scaler_); }

QImage PictureConverter::Convert(const Picture& picture, QSize size)
{
    const AVFrame& f = picture.frame();
    if (size.isEmpty() || f.width <= 0 || f.height <= 0)
        return {};
    scaler_ = sws_getCachedContext(scaler_, f.width, f.height, static_cast<AVPixelFormat>(f.format), size.width(),
                                   size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr)
        return {};
    QImage image(size, QImage::Format_RGB32);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler_, f.data, f.linesize, 0, f.height, planes, strides);
    return image;
}

}  // namespace cuemender::media
