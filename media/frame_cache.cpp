#include "media/frame_cache.h"

#include <algorithm>

namespace cuemender::media {

void FrameCache::SetBudget(std::size_t bytes)
{
    budget_ = bytes;
    while (bytes_ > budget_ && !pictures_.empty()) {
        const int first = pictures_.begin()->first, last = pictures_.rbegin()->first;
        Remove(Distance(first) >= Distance(last) ? first : last);
    }
}

void FrameCache::Put(int frame, const PicturePtr& picture)
{
    if (!picture || picture->Bytes() > budget_)
        return;
    Remove(frame);
    const std::size_t size = picture->Bytes();
    while (bytes_ + size > budget_ && !pictures_.empty()) {
        const int first = pictures_.begin()->first, last = pictures_.rbegin()->first;
        const int farthest = Distance(first) >= Distance(last) ? first : last;
        if (Distance(farthest) <= Distance(frame))
            return;  // the new one is the farthest: not worth keeping
        Remove(farthest);
    }
    pictures_.emplace(frame, picture);
    bytes_ += size;
    peak_ = std::max(peak_, bytes_);
}

PicturePtr FrameCache::Get(int frame) const
{
    const auto it = pictures_.find(frame);
    return it == pictures_.end() ? nullptr : it->second;
}

void FrameCache::Clear()
{
    pictures_.clear();
    bytes_ = 0;
}

void FrameCache::Remove(int frame)
{
    const auto it = pictures_.find(frame);
    if (it == pictures_.end())
        return;
    bytes_ -= it->second->Bytes();
    pictures_.erase(it);
}

}  // namespace cuemender::media
