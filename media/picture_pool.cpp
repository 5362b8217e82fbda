#include "media/picture_pool.h"

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace cuemender::media {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kSlabBytes = std::size_t{32} << 20;
// Below this a block is an ordinary allocation: the slabs are worth it for large pictures.
constexpr std::size_t kSlabbedBlock = std::size_t{64} << 10;
// FFmpeg's SIMD code wants 64-byte aligned planes, and may read a little past a plane's end.
constexpr std::size_t kAlign = 64;
constexpr std::size_t kTail = 16 + kAlign - 1;

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Fixed-size blocks carved from large slabs; freed all at once when the buffer pool that owns
// them is freed (after its last block came back).
class Slabs {
public:
    explicit Slabs(std::size_t block) : block_(RoundUp(block, kAlign)) {}
    ~Slabs()
    {
        for (void* slab : slabs_)
            std::free(slab);
    }

    // Called under the buffer pool's lock.
    AVBufferRef* Alloc()
    {
        if (static_cast<std::size_t>(end_ - next_) < block_ && !Grow())
            return nullptr;
        uint8_t* block = next_;
        next_ += block_;
        return av_buffer_create(block, block_, [](void*, uint8_t*) {}, nullptr, 0);
    }

private:
    bool Grow()
    {
        const std::size_t bytes = RoundUp(std::max(kSlabBytes, block_), kHugePage);
        void* slab = std::aligned_alloc(kHugePage, bytes);
        if (slab == nullptr)
            return false;
        madvise(slab, bytes, MADV_HUGEPAGE);  // a hint: without huge pages it works the same
        slabs_.push_back(slab);
        next_ = static_cast<uint8_t*>(slab);
        end_ = next_ + bytes;
        return true;
    }

    std::size_t block_;
    std::vector<void*> slabs_;
    uint8_t* next_ = nullptr;
    uint8_t* end_ = nullptr;
};

bool PlanarWithoutPalette(AVPixelFormat format)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    return d != nullptr && !(d->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM));
}

}  // namespace

PicturePool::~PicturePool()
{
    // The buffer pool itself goes when its last block comes back.
    av_buffer_pool_uninit(&pool_);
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
    if (pool_ == nullptr || blockBytes_ != bytes) {
        av_buffer_pool_uninit(&pool_);
        blockBytes_ = bytes;
        if (bytes >= kSlabbedBlock) {
            auto* slabs = new Slabs(bytes);
            pool_ = av_buffer_pool_init2(bytes, slabs, [](void* s, size_t) { return static_cast<Slabs*>(s)->Alloc(); },
                                         [](void* s) { delete static_cast<Slabs*>(s); });
            if (pool_ == nullptr)
                delete slabs;
        } else {
            pool_ = av_buffer_pool_init(bytes, av_buffer_alloc);
        }
        if (pool_ == nullptr)
            return nullptr;
    }
    return av_buffer_pool_get(pool_);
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
