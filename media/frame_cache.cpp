// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/frame_cache.h"

#include <algorithm>
#include <iterator>

namespace cuemender::media {

void FrameCache::SetBudget(std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    budget_ = bytes;
    // A smaller budget takes effect at once, the farthest pictures going first. Farthest reads
    // both ends of the map, so it must not be called on an empty one.
    while (bytes_ > budget_ && !pictures_.empty())
        RemoveHeld(Farthest());
}

std::size_t FrameCache::Budget() const
{
    std::lock_guard lock(mutex_);
    return budget_;
}

std::size_t FrameCache::Bytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t FrameCache::PeakBytes() const
{
    std::lock_guard lock(mutex_);
    return peak_;
}

std::size_t FrameCache::Count() const
{
    std::lock_guard lock(mutex_);
    return pictures_.size();
}

void FrameCache::SetFocus(int frame)
{
    std::lock_guard lock(mutex_);
    // Moving the focus evicts nothing by itself; it changes the distances by which later calls
    // choose what to drop.
    focus_ = frame;
}

int FrameCache::Focus() const
{
    std::lock_guard lock(mutex_);
    return focus_;
}

void FrameCache::Put(int frame, const PicturePtr& picture)
{
    std::lock_guard lock(mutex_);
    if (!picture || picture->Bytes() > budget_)
        return;
    // The frame's old picture goes first: its bytes must not count against the new one, and
    // emplace would not replace an existing entry.
    RemoveHeld(frame);
    // Charged only when no other frame holds the same picture.
    const std::size_t bytes = picture->Bytes();
    // Worked out anew on each round, since an eviction may remove the last other frame holding
    // this picture; its cost then rises from 0 to its full size.
    const auto cost = [&] { return slots_.count(picture.get()) != 0 ? 0 : bytes; };
    while (bytes_ + cost() > budget_ && !pictures_.empty()) {
        const int farthest = Farthest();
        if (Distance(farthest) <= Distance(frame))
            return;  // the new one is the farthest: not worth keeping
        RemoveHeld(farthest);
    }
    pictures_.emplace(frame, picture);
    Held& held = slots_[picture.get()];
    // A picture held under several frames is charged once, by the first; the later ones only raise
    // the count.
    if (held.frames++ == 0) {
        held.charged = bytes;
        bytes_ += bytes;
    }
    peak_ = std::max(peak_, bytes_);
}

PicturePtr FrameCache::Get(int frame) const
{
    std::lock_guard lock(mutex_);
    const auto it = pictures_.find(frame);
    return it == pictures_.end() ? nullptr : it->second;
}

bool FrameCache::WouldKeep(int frame, std::size_t bytes) const
{
    std::lock_guard lock(mutex_);
    if (bytes > budget_)
        return false;
    // A frame already held counts as kept, whatever size is asked about.
    if (pictures_.count(frame) != 0 || bytes_ + bytes <= budget_)
        return true;
    // What Put would free: the pictures farther from the focus than the frame, farthest first.
    std::size_t freed = 0;
    // Frames still holding each picture in this trial run, which changes nothing in the cache. A 6
    // MB picture held under two frames frees nothing when the first is passed and 6 MB at the
    // second.
    std::unordered_map<const Picture*, int> left;
    auto low = pictures_.begin();
    auto high = pictures_.end();
    while (low != high && bytes_ - freed + bytes > budget_) {
        // Walks inwards from both ends of the ordered map, taking the farther end each time, with
        // ties going to the low end as in Farthest.
        const auto farthest = Distance(low->first) >= Distance(std::prev(high)->first) ? low++ : --high;
        if (Distance(farthest->first) <= Distance(frame))
            return false;
        const Picture* picture = farthest->second.get();
        const Held& charge = slots_.at(picture);
        const auto held = left.try_emplace(picture, charge.frames).first;
        if (--held->second == 0)
            freed += charge.charged;
    }
    return bytes_ - freed + bytes <= budget_;
}

bool FrameCache::Contains(int frame) const
{
    std::lock_guard lock(mutex_);
    return pictures_.count(frame) != 0;
}

void FrameCache::Remove(int frame)
{
    std::lock_guard lock(mutex_);
    RemoveHeld(frame);
}

void FrameCache::Clear()
{
    std::lock_guard lock(mutex_);
    pictures_.clear();
    slots_.clear();
    bytes_ = 0;
}

int FrameCache::Farthest() const
{
    // The map is ordered by frame, so only its two ends are compared. The caller holds the lock
    // and has checked that the map is not empty.
    const int first = pictures_.begin()->first, last = pictures_.rbegin()->first;
    return Distance(first) >= Distance(last) ? first : last;
}

void FrameCache::RemoveHeld(int frame)
{
    const auto it = pictures_.find(frame);
    if (it == pictures_.end())
        return;
    const auto slot = slots_.find(it->second.get());
    // The bytes come off only with the last frame that holds the picture, and by the amount
    // charged, which keeps the total exact even if the picture's size has changed since.
    if (--slot->second.frames == 0) {
        bytes_ -= slot->second.charged;
        slots_.erase(slot);
    }
    pictures_.erase(it);
}

// Called with the lock held after a picture's image has changed. If 6 MB were charged and it now
// takes 14, the total grows by 8, and the farthest pictures go until it fits, possibly this one
// too.
void FrameCache::Recharge(const Picture* picture)
{
    const auto slot = slots_.find(picture);
    if (slot == slots_.end())
        return;
    const std::size_t bytes = picture->Bytes();
    bytes_ = bytes_ - slot->second.charged + bytes;
    slot->second.charged = bytes;
    while (bytes_ > budget_ && !pictures_.empty())
        RemoveHeld(Farthest());
    peak_ = std::max(peak_, bytes_);
}

void FrameCache::SetImageSize(QSize size)
{
    std::lock_guard lock(mutex_);
    imageSize_ = size;
}

QSize FrameCache::ImageSize() const
{
    std::lock_guard lock(mutex_);
    return imageSize_;
}

bool FrameCache::Ready(const Picture& picture) const
{
    const QSize size = ImageSize();
    // Without a display size there is nothing to convert to, so every picture counts as ready.
    return size.isEmpty() || picture.Image().size() == size;
}

bool FrameCache::MakeReady(const PicturePtr& picture)
{
    const QSize size = ImageSize();
    if (!picture || size.isEmpty())
        return false;
    if (picture->Image().size() == size)
        return true;
    // Each thread that converts keeps its own buffers.
    thread_local PictureConverter converter;
    QImage image = converter.Convert(*picture, size);
    if (image.isNull())
        return false;
    // The slow conversion ran without the lock, leaving the cache usable by other threads. From
    // here the image and its charge change together.
    std::lock_guard lock(mutex_);
    if (size != imageSize_)
        return false;  // the display changed size meanwhile: converted again for it
    picture->SetImage(std::move(image));
    Recharge(picture.get());
    DropFarImages(picture.get());
    return true;
}

int FrameCache::ReadyReach() const
{
    std::lock_guard lock(mutex_);
    return ReadyReachHeld();
}

int FrameCache::ReadyReachHeld() const
{
    constexpr int kMostReach = 8;
    const std::size_t image = static_cast<std::size_t>(std::max(imageSize_.width(), 0)) *
                              static_cast<std::size_t>(std::max(imageSize_.height(), 0)) * 4;
    if (image == 0)
        return 0;
    // A 32nd of the budget is shared between both sides of the focus. With 1 GiB and 1920x1080
    // images of 8,294,400 bytes, 32 MiB holds 4, so the reach is 2; the clamp keeps it from 1 to
    // 8.
    return static_cast<int>(std::clamp<std::size_t>(budget_ / 32 / image / 2, 1, kMostReach));
}

void FrameCache::DropFarImages(const Picture* keep)
{
    const int reach = ReadyReachHeld();
    for (const auto& [frame, picture] : pictures_) {
        // The picture just converted keeps its image even when far from the focus, or the work
        // would be undone at once.
        if (Distance(frame) <= reach || picture.get() == keep || !picture->HasImage())
            continue;
        picture->SetImage(QImage());
        // Smaller now: nothing needs to go.
        Held& held = slots_.at(picture.get());
        bytes_ = bytes_ - held.charged + picture->Bytes();
        held.charged = picture->Bytes();
    }
}

}  // namespace cuemender::media
