// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture.h"

extern "C" {
#include <libavutil/macros.h>
#include <libavutil/mem.h>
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

QImage PictureConverter::Convert(const Picture& picture, QSize size)
{
    const AVFrame* source = &picture.frame();
    if (size.isEmpty() || source->width <= 0 || source->height <= 0)
        return {};
    const int w = size.width(), h = size.height();
    if (w != source->width || h != source->height) {
        const bool halfOrLess = w * 2 <= source->width || h * 2 <= source->height;
        scaler_.reset(sws_getCachedContext(scaler_.release(), source->width, source->height,
                                           static_cast<AVPixelFormat>(source->format), w, h, AV_PIX_FMT_YUV420P,
                                           halfOrLess ? SWS_AREA : SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_)
            return {};
        if (!scaled_ || scaled_->width != w || scaled_->height != h) {
            scaled_.reset(av_frame_alloc());
            if (!scaled_)
                return {};
            scaled_->format = AV_PIX_FMT_YUV420P;
            scaled_->width = w;
            scaled_->height = h;
            if (av_frame_get_buffer(scaled_.get(), 0) < 0) {
                scaled_.reset();
                return {};
            }
        }
        sws_scale(scaler_.get(), source->data, source->linesize, 0, source->height, scaled_->data, scaled_->linesize);
        source = scaled_.get();
    }
    converter_.reset(sws_getCachedContext(converter_.release(), w, h, static_cast<AVPixelFormat>(source->format), w, h,
                                          AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!converter_)
        return {};
    // swscale's vector code writes whole blocks of pixels, past the end of a line whose width is
    // not a multiple of the block: the lines get room to spare, and so does the last one.
    const int stride = FFALIGN(w * 4, 64) + 64;
    auto* pixels = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(stride) * (h + 1)));
    if (pixels == nullptr)
        return {};
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(converter_.get(), source->data, source->linesize, 0, h, planes, strides);
    return QImage(
        pixels, w, h, stride, QImage::Format_RGB32, [](void* p) { av_free(p); }, pixels);
}

}  // namespace cuemender::media
