#include "media/picture_source.h"

namespace cuemender::media {

PictureSource::PictureSource(std::unique_ptr<VideoDecoder> decoder, FrameIndex index, FrameCache& cache)
    : decoder_(std::move(decoder)),
      index_(std::move(index)),
      server_(*decoder_, index_, cache, [this] { return version_ != serving_; })
{
}

PicturePtr PictureSource::First()
{
    const uint64_t mine = ++version_;
    std::lock_guard lock(mutex_);
    serving_ = mine;
    return server_.First();
}

PicturePtr PictureSource::Get(int frame)
{
    const uint64_t mine = ++version_;
    std::lock_guard lock(mutex_);
    if (version_ != mine)
        return nullptr;  // a newer one came while this one waited
    serving_ = mine;
    try {
        return server_.Get(frame);
    } catch (const Superseded&) {
        return nullptr;
    }
}

}  // namespace cuemender::media
