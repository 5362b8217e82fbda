// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture.h"

extern "C" {
#include <libavutil/macros.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>

#include <cmath>
#include <vector>

namespace cuemender::media {

// Keeps a decoded frame together with its memory use and an optional display image, and turns
// frames into RGB32 images of a requested size. Convert sends planar 8-bit YUV to libyuv and other
// formats to swscale; both paths scale in YUV first when the size differs, then convert with the
// matrix and range that ColorCodingOf finds for the original frame. The converter reuses its
// buffer, scalers and scaled frame from call to call, so calls on one converter must not overlap.
Picture::Picture(FramePtr frame) : frame_(std::move(frame))
{
    for (const AVBufferRef* buffer : frame_->buf)
        if (buffer != nullptr)
            bytes_ += buffer->size;
    // A frame without counted buffers is estimated from its lines. A line size may be negative for
    // a picture stored bottom-up, hence abs, and subsampled chroma planes are counted at full
    // height, so the estimate runs high.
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
    // An unknown ratio has a zero in it and leaves the width alone. For example, 720x576 with
    // 16:15 pixels gives 768x576.
    if (sar.num > 0 && sar.den > 0 && sar.num != sar.den)
        width = static_cast<int>(std::lround(width * av_q2d(sar)));
    return {width, frame_->height};
}

QImage Picture::Image() const
{
    // The copy returned shares its pixels, so the lock is held only briefly, and a later SetImage
    // does not disturb it.
    std::lock_guard lock(imageMutex_);
    return image_;
}

void Picture::SetImage(QImage image) const
{
    std::lock_guard lock(imageMutex_);
    image_ = std::move(image);
    // Atomic, because Bytes and HasImage read it without taking the lock.
    imageBytes_ = image_.isNull() ? 0 : static_cast<std::size_t>(image_.sizeInBytes());
}

ColorCoding ColorCodingOf(AVColorSpace space, AVColorRange range, AVPixelFormat format, int width, int height)
{
    ColorCoding coding;
    switch (space) {
    case AVCOL_SPC_BT709: coding.matrix = ColorMatrix::Bt709; break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: coding.matrix = ColorMatrix::Bt2020; break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_FCC: coding.matrix = ColorMatrix::Bt601; break;
    // Unspecified or unlisted matrices are judged by size: 1280x720 gives BT.709, 720x576 gives
    // BT.601.
    default: coding.matrix = width > 1024 || height >= 600 ? ColorMatrix::Bt709 : ColorMatrix::Bt601; break;
    }
    // The YUVJ formats are full range by definition, even when the stream leaves the range unset.
    coding.fullRange = range == AVCOL_RANGE_JPEG || format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
                       format == AV_PIX_FMT_YUVJ444P;
    return coding;
}

namespace {

// libyuv builds the range into its constants, so matrix and range pick one table together; swscale
// is given the range separately.
const libyuv::YuvConstants* LibyuvMatrix(const ColorCoding& coding)
{
    switch (coding.matrix) {
    case ColorMatrix::Bt709: return coding.fullRange ? &libyuv::kYuvF709Constants : &libyuv::kYuvH709Constants;
    case ColorMatrix::Bt2020: return coding.fullRange ? &libyuv::kYuvV2020Constants : &libyuv::kYuv2020Constants;
    case ColorMatrix::Bt601: break;
    }
    return coding.fullRange ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants;
}

int SwscaleMatrix(ColorMatrix matrix)
{
    switch (matrix) {
    case ColorMatrix::Bt709: return SWS_CS_ITU709;
    case ColorMatrix::Bt2020: return SWS_CS_BT2020;
    case ColorMatrix::Bt601: break;
    }
    return SWS_CS_ITU601;
}

// The planar 8-bit formats libyuv converts: how much the chroma planes are subsampled.
struct Planar {
    bool known = false;
    int shiftX = 0;
    int shiftY = 0;
};

// A format not listed, such as 10-bit or semi-planar YUV, comes back with known false, which sends
// it to swscale.
Planar PlanarOf(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: return {true, 1, 1};
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P: return {true, 1, 0};
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P: return {true, 0, 0};
    default: return {};
    }
}

ColorCoding CodingOf(const AVFrame& frame)
{
    return ColorCodingOf(frame.colorspace, frame.color_range, static_cast<AVPixelFormat>(frame.format), frame.width,
                         frame.height);
}

}  // namespace

QImage PictureConverter::Convert(const Picture& picture, QSize size)
{
    const AVFrame& source = picture.frame();
    // The limit also keeps the int line sizes small: 16384 pixels take 65536 bytes.
    if (size.isEmpty() || source.width <= 0 || source.height <= 0 || size.width() > 16384 || size.height() > 16384)
        return {};
    if (PlanarOf(source.format).known)
        return ConvertWithLibyuv(source, size);
    return ConvertWithSwscale(source, size);
}

QImage PictureConverter::ConvertWithLibyuv(const AVFrame& source, QSize size)
{
    const Planar planar = PlanarOf(source.format);
    const int w = size.width(), h = size.height();
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const uint8_t* y = source.data[0];
    const uint8_t* u = source.data[1];
    const uint8_t* v = source.data[2];
    int strideY = source.linesize[0], strideU = source.linesize[1], strideV = source.linesize[2];
    if (w != source.width || h != source.height) {
        // Scaled in YUV first: a third to a quarter of the pixels to convert when shrinking.
        const int chromaW = (w + (1 << planar.shiftX) - 1) >> planar.shiftX;
        // Rounded up so that an odd last row or column keeps its chroma: with a shift of 1, a
        // height of 5 needs 3 chroma rows.
        const int chromaH = (h + (1 << planar.shiftY) - 1) >> planar.shiftY;
        const std::size_t lumaBytes = static_cast<std::size_t>(w) * h;
        const std::size_t chromaBytes = static_cast<std::size_t>(chromaW) * chromaH;
        // The three planes lie back to back without padding. 1920x1080 in 4:2:0 takes 2073600
        // bytes of luma and twice 518400 of chroma, 3110400 in all.
        buffer_.resize(lumaBytes + 2 * chromaBytes);
        uint8_t* sy = buffer_.data();
        uint8_t* su = sy + lumaBytes;
        uint8_t* sv = su + chromaBytes;
        // The box filter averages the source pixels each target pixel covers, so it is used only
        // when both sides shrink.
        const bool shrinking = w < source.width && h < source.height;
        const libyuv::FilterMode filter = shrinking ? libyuv::kFilterBox : libyuv::kFilterBilinear;
        int rc = -1;
        // The vertical shift is tested first because 4:2:0 also has a horizontal shift of 1 and
        // would otherwise pass for 4:2:2.
        if (planar.shiftY == 1)
            rc = libyuv::I420Scale(y, strideY, u, strideU, v, strideV, source.width, source.height, sy, w, su, chromaW,
                                   sv, chromaW, w, h, filter);
        else if (planar.shiftX == 1)
            rc = libyuv::I422Scale(y, strideY, u, strideU, v, strideV, source.width, source.height, sy, w, su, chromaW,
                                   sv, chromaW, w, h, filter);
        else
            rc = libyuv::I444Scale(y, strideY, u, strideU, v, strideV, source.width, source.height, sy, w, su, chromaW,
                                   sv, chromaW, w, h, filter);
        if (rc != 0)
            return {};
        // From here on the conversion reads the scaled planes, whose strides are their widths.
        y = sy, u = su, v = sv;
        strideY = w, strideU = chromaW, strideV = chromaW;
    }
    // Taken from the source frame, not the target size: an untagged 1920x1080 picture shown at
    // 640x360 must stay BT.709.
    const libyuv::YuvConstants* matrix = LibyuvMatrix(CodingOf(source));
    // libyuv's ARGB is B, G, R, A in memory, which is Format_RGB32 on a little-endian machine.
    uint8_t* out = image.bits();
    const int outStride = static_cast<int>(image.bytesPerLine());
    int rc = -1;
    if (planar.shiftY == 1)
        rc = libyuv::I420ToARGBMatrix(y, strideY, u, strideU, v, strideV, out, outStride, matrix, w, h);
    else if (planar.shiftX == 1)
        rc = libyuv::I422ToARGBMatrix(y, strideY, u, strideU, v, strideV, out, outStride, matrix, w, h);
    else
        rc = libyuv::I444ToARGBMatrix(y, strideY, u, strideU, v, strideV, out, outStride, matrix, w, h);
    return rc == 0 ? image : QImage();
}

QImage PictureConverter::ConvertWithSwscale(const AVFrame& original, QSize size)
{
    const AVFrame* source = &original;
    // Read before scaling, since the scaled frame carries neither the colour tags nor the size
    // that decides the default.
    const ColorCoding coding = CodingOf(original);
    bool fullRange = coding.fullRange;
    const int w = size.width(), h = size.height();
    if (w != source->width || h != source->height) {
        // Area averaging starts at half size in either direction: 1920 to 960 uses it, 1920 to
        // 1000 is bilinear.
        const bool halfOrLess = w * 2 <= source->width || h * 2 <= source->height;
        // sws_getCachedContext returns the same context if the parameters match, else frees it and
        // makes another, so ownership is released to it and the result taken back.
        scaler_.reset(sws_getCachedContext(scaler_.release(), source->width, source->height,
                                           static_cast<AVPixelFormat>(source->format), w, h, AV_PIX_FMT_YUV420P,
                                           halfOrLess ? SWS_AREA : SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_)
            return {};
        // The format is fixed, so a matching size is enough to reuse the frame.
        if (!scaled_ || scaled_->width != w || scaled_->height != h) {
            scaled_.reset(av_frame_alloc());
            if (!scaled_)
                return {};
            scaled_->format = AV_PIX_FMT_YUV420P;
            scaled_->width = w;
            scaled_->height = h;
            if (av_frame_get_buffer(scaled_.get(), 0) < 0) {
                // Without this, the next call at the same size would take the frame without planes
                // for a finished one.
                scaled_.reset();
                return {};
            }
        }
        sws_scale(scaler_.get(), source->data, source->linesize, 0, source->height, scaled_->data, scaled_->linesize);
        source = scaled_.get();
        fullRange = false;  // swscale gives limited range YUV
    }
    converter_.reset(sws_getCachedContext(converter_.release(), w, h, static_cast<AVPixelFormat>(source->format), w, h,
                                          AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!converter_)
        return {};
    const int* coefficients = sws_getCoefficients(SwscaleMatrix(coding.matrix));
    // Set on each call, because the cached context is matched by size and format, not by matrix,
    // and may still hold an earlier picture's. The last three values leave brightness, contrast
    // and saturation neutral, 1 << 16 being 1.0.
    sws_setColorspaceDetails(converter_.get(), coefficients, fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             0, 1 << 16, 1 << 16);
    // swscale's vector code writes whole blocks of pixels, past the end of a line whose width is
    // not a multiple of the block: the lines get room to spare, and so does the last one.
    const int stride = FFALIGN(w * 4, 64) + 64;
    // A width of 1918 needs 7672 bytes, aligned to 7680, plus 64 makes a stride of 7744. The extra
    // row is the last line's spare room.
    auto* pixels = static_cast<uint8_t*>(av_malloc(static_cast<size_t>(stride) * (h + 1)));
    if (pixels == nullptr)
        return {};
    uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(converter_.get(), source->data, source->linesize, 0, h, planes, strides);
    // The image uses the pixels in place; av_free, the counterpart of av_malloc, runs when its
    // last copy goes.
    return QImage(
        pixels, w, h, stride, QImage::Format_RGB32, [](void* p) { av_free(p); }, pixels);
}

}  // namespace cuemender::media
