// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoded pictures by frame number, within a memory budget. When the budget is full, the
// pictures farthest from the focus (the frame being shown or sought) go first, so that after a
// group of pictures has been decoded for a step back, the frames just before it stay.
//
// A picture shown in several time slots (AVI empty chunks repeat the previous picture) is
// charged once. Every member may be called from any thread.

#include "media/picture.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <unordered_map>

namespace cuemender::media {

class FrameCache {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

    explicit FrameCache(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    void SetBudget(std::size_t bytes);
    std::size_t Budget() const;
    std::size_t Bytes() const;
    std::size_t PeakBytes() const;  // the most ever held
    std::size_t Count() const;      // frames held

    void SetFocus(int frame);
    int Focus() const;
    // Keeps a picture unless everything already held is nearer the focus.
    void Put(int frame, const PicturePtr& picture);
    PicturePtr Get(int frame) const;
    // Whether Put would keep a picture of `bytes` at `frame` now (for work ahead, which decodes
    // only what the cache would keep).
    bool WouldKeep(int frame, std::size_t bytes) const;
    bool Contains(int frame) const;
    void Remove(int frame);
    void Clear();

private:
    long Distance(int frame) const { return frame > focus_ ? long(frame) - focus_ : long(focus_) - frame; }
    int Farthest() const;
    void RemoveHeld(int frame);

    mutable std::mutex mutex_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t peak_ = 0;
    int focus_ = 0;
    std::map<int, PicturePtr> pictures_;
    std::unordered_map<const Picture*, int> slots_;  // how many frames hold each picture
};

}  // namespace cuemender::media
