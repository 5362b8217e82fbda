// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory for a decoder's pictures, kept and handed out again. A picture that leaves the cache
// gives its memory back to the pool and the next picture decoded reuses it, across seeks and
// flushes, so decoding a group once the cache has filled touches no fresh pages. Large pictures
// come from 2 MiB-aligned slabs that the kernel may back with huge pages: the first fill of the
// cache then costs a few hundred page faults instead of tens of thousands. Only a few free
// blocks keep their memory: when the cache lets many pictures go (its budget dropped), the rest
// goes back to the kernel, and all of it when the pool and its pictures are gone.
//
// The pool lives as long as its last picture: pictures may outlive the pool's owner.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstddef>
#include <mutex>

namespace cuemender::media {

class SlabBlocks;

class PicturePool {
public:
    PicturePool() = default;
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // Makes `codec` take its pictures from this pool; call before avcodec_open2. Decoders that
    // cannot use outside memory, and pixel formats with a palette, keep FFmpeg's own buffers.
    void Install(AVCodecContext* codec);

private:
    static int GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags);
    AVBufferRef* Take(std::size_t bytes);

    std::mutex mutex_;
    AVBufferPool* pool_ = nullptr;  // small blocks of blockBytes_ each
    SlabBlocks* slabs_ = nullptr;   // large ones; owned by the pool and every block out
    std::size_t blockBytes_ = 0;
};

}  // namespace cuemender::media
