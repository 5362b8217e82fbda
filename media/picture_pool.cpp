// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picture_pool.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cuemender::media {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kSlabBytes = std::size_t{32} << 20;
// Below this a block is an ordinary allocation: the slabs are worth it for large pictures.
constexpr std::size_t kSlabbedBlock = std::size_t{64} << 10;
// Free blocks beyond this (and beyond two) give their memory back: enough for the pictures a
// decoder lets go at a seek to be taken again without touching fresh pages, at common sizes.
constexpr std::size_t kWarmBytes = std::size_t{16} << 20;
// FFmpeg's SIMD code wants 64-byte aligned planes, and may read a little past a plane's end.
constexpr std::size_t kAlign = 64;
constexpr std::size_t kTail = 16 + kAlign - 1;

std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

}  // namespace

// Fixed-size blocks carved from large slabs mapped from the kernel. A block that comes back is
// kept for the next picture while the blocks kept free stay within kWarmBytes; beyond that its
// memory goes back to the kernel (the block stays, to be filled again when needed), so that the
// process shrinks when the cache lets pictures go. The slabs are unmapped when the pool is done
// with them and the last block has come back.
class SlabBlocks {
public:
    explicit SlabBlocks(std::size_t block) : block_(RoundUp(block, kPage)) {}
    SlabBlocks(const SlabBlocks&) = delete;
    SlabBlocks& operator=(const SlabBlocks&) = delete;

    AVBufferRef* Take()
    {
        uint8_t* block = nullptr;
        {
            std::lock_guard lock(mutex_);
            block = Pop();
            if (block == nullptr)
                return nullptr;
            ++users_;
        }
        AVBufferRef* ref = av_buffer_create(block, block_, &SlabBlocks::Give, this, 0);
        if (ref == nullptr)
            Give(this, block);
        return ref;
    }

    // The pool is done with this size: blocks go back to the kernel as they come back.
    void Retire()
    {
        bool last;
        {
            std::lock_guard lock(mutex_);
            retired_ = true;
            for (uint8_t* block : warm_)
                Release(block);
            warm_.clear();
            last = --users_ == 0;
        }
        if (last)
            delete this;
    }

private:
    ~SlabBlocks()
    {
        for (const Slab& slab : slabs_)
            munmap(slab.base, slab.bytes);
    }

    // The AVBuffer's free callback: the block comes back.
    static void Give(void* opaque, uint8_t* block)
    {
        auto* self = static_cast<SlabBlocks*>(opaque);
        bool last;
        {
            std::lock_guard lock(self->mutex_);
            if (!self->retired_ && (self->warm_.size() + 1) * self->block_ <= std::max(kWarmBytes, 2 * self->block_)) {
                self->warm_.push_back(block);
            } else {
                self->Release(block);
                self->cold_.push_back(block);
            }
            last = --self->users_ == 0;
        }
        if (last)
            delete self;
    }

    void Release(uint8_t* block) const { madvise(block, block_, MADV_DONTNEED); }

    // A free block, the most recently used first; a new one when none is free.
    uint8_t* Pop()
    {
        std::vector<uint8_t*>& from = !warm_.empty() ? warm_ : cold_;
        if (!from.empty()) {
            uint8_t* block = from.back();
            from.pop_back();
            return block;
        }
        if (static_cast<std::size_t>(end_ - next_) < block_ && !Grow())
            return nullptr;
        uint8_t* block = next_;
        next_ += block_;
        return block;
    }

    bool Grow()
    {
        // Mapped with a huge page's room to spare, so that the slab can start on a huge page.
        const std::size_t bytes = RoundUp(std::max(kSlabBytes, block_), kHugePage);
        const std::size_t mapped = bytes + kHugePage;
        void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            return false;
        slabs_.push_back({base, mapped});
        next_ = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<std::uintptr_t>(base), kHugePage));
        end_ = next_ + bytes;
        madvise(next_, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it works the same
        return true;
    }

    struct Slab {
        void* base;
        std::size_t bytes;
    };
    std::mutex mutex_;
    std::size_t block_;
    std::vector<Slab> slabs_;
    uint8_t* next_ = nullptr;
    uint8_t* end_ = nullptr;
    std::vector<uint8_t*> warm_;  // free blocks that keep their memory
    std::vector<uint8_t*> cold_;  // free blocks whose memory went back to the kernel
    long users_ = 1;              // the pool, and every block out
    bool retired_ = false;
};

namespace {

bool PlanarWithoutPalette(AVPixelFormat format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return d != nullptr && !(d->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM));
}

}  // namespace

PicturePool::~PicturePool()
{
    // The buffer pool and the slabs go when their last block comes back.
    av_buffer_pool_uninit(&pool_);
    if (slabs_ != nullptr)
        slabs_->Retire();
}

void PicturePool::Install(AVCodecContext* codec)
{
    if (codec->codec == nullptr || !(codec->codec->capabilities & AV_CODEC_CAP_DR1))
        return;
    codec->opaque = this;
    codec->get_buffer2 = &PicturePool::GetBuffer;
}

AVBufferRef* PicturePool::Take(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    if (blockBytes_ != bytes) {
        av_buffer_pool_uninit(&pool_);
        if (slabs_ != nullptr)
            slabs_->Retire();
        slabs_ = nullptr;
        blockBytes_ = bytes;
        if (bytes >= kSlabbedBlock)
            slabs_ = new SlabBlocks(bytes);
        else
            pool_ = av_buffer_pool_init(bytes, av_buffer_alloc);
    }
    if (slabs_ != nullptr)
        return slabs_->Take();
    return pool_ != nullptr ? av_buffer_pool_get(pool_) : nullptr;
}

// Lays the picture out as FFmpeg's own allocator does (the decoder's alignment of width, height
// and line lengths), with all planes in one block.
int PicturePool::GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags)
{
    auto* self = static_cast<PicturePool*>(codec->opaque);
    const auto format = static_cast<AVPixelFormat>(frame->format);
    if (self == nullptr || codec->codec_type != AVMEDIA_TYPE_VIDEO || !PlanarWithoutPalette(format) ||
        frame->width <= 0 || frame->height <= 0)
        return avcodec_default_get_buffer2(codec, frame, flags);

    int w = frame->width, h = frame->height;
    int align[AV_NUM_DATA_POINTERS];
    avcodec_align_dimensions2(codec, &w, &h, align);
    int linesize[4];
    for (;;) {
        if (av_image_fill_linesizes(linesize, format, w) < 0)
            return avcodec_default_get_buffer2(codec, frame, flags);
        int unaligned = 0;
        for (int i = 0; i < 4; ++i)
            unaligned |= linesize[i] % align[i];
        if (unaligned == 0)
            break;
        w += w & ~(w - 1);  // the next power of two in its lowest set bit
    }
    ptrdiff_t linesizes[4];
    for (int i = 0; i < 4; ++i)
        linesizes[i] = linesize[i];
    size_t sizes[4];
    if (av_image_fill_plane_sizes(sizes, format, h, linesizes) < 0)
        return avcodec_default_get_buffer2(codec, frame, flags);
    std::size_t offsets[4], total = 0;
    for (int i = 0; i < 4; ++i) {
        offsets[i] = total;
        if (sizes[i] != 0)
            total += RoundUp(sizes[i] + kTail, kAlign);
    }
    AVBufferRef* block = self->Take(total);
    if (block == nullptr)
        return AVERROR(ENOMEM);
    frame->buf[0] = block;
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        const bool used = i < 4 && sizes[i] != 0;
        frame->data[i] = used ? block->data + offsets[i] : nullptr;
        frame->linesize[i] = used ? linesize[i] : 0;
    }
    frame->extended_data = frame->data;
    return 0;
}

}  // namespace cuemender::media
