// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded picture's visible pixels, hashed: two pictures with the same hash show the same.

#include "media/picture.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <cstdint>

namespace cuemender::test {

// Mixes each byte of each plane into one 64-bit value, plane after plane and row by row, so the
// hash depends on the order of the bytes as well as on their values.
inline uint64_t PixelsOf(const media::Picture& picture)
{
    const AVFrame& f = picture.frame();
    const auto format = static_cast<AVPixelFormat>(f.format);
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    uint64_t hash = 1469598103934665603ull;
    for (int plane = 0; plane < av_pix_fmt_count_planes(format); ++plane) {
        const bool chroma = plane == 1 || plane == 2;
        // Rounds up, so an odd height keeps its last chroma row: 5 rows at a shift of 1 give 3.
        const int rows = chroma ? AV_CEIL_RSHIFT(f.height, d->log2_chroma_h) : f.height;
        // Bytes that pixels fill in a row; the padding that f.linesize counts is left out.
        const int bytes = av_image_get_linesize(format, f.width, plane);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < bytes; ++x)
                hash = (hash ^ f.data[plane][y * f.linesize[plane] + x]) * 1099511628211ull;
    }
    return hash;
}

}  // namespace cuemender::test
