#pragma once
// Decoded pictures by frame number, within a memory budget. When the budget is full, the
// pictures farthest from the focus (the frame being shown or sought) go first, so that after a
// group of pictures has been decoded for a step back, the frames just before it stay.

#include "media/picture.h"

#include <cstddef>
#include <map>

namespace cuemender::media {

class FrameCache {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;

    explicit FrameCache(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    void SetBudget(std::size_t bytes);
    std::size_t Budget() const { return budget_; }
    std::size_t Bytes() const { return bytes_; }
    std::size_t PeakBytes() const { return peak_; }  // the most ever held
    std::size_t Count() const { return pictures_.size(); }

    void SetFocus(int frame) { focus_ = frame; }
    // Keeps a picture unless everything already held is nearer the focus.
    void Put(int frame, const PicturePtr& picture);
    PicturePtr Get(int frame) const;
    bool Contains(int frame) const { return pictures_.count(frame) != 0; }
    void Remove(int frame);
    void Clear();

private:
    long Distance(int frame) const { return frame > focus_ ? long(frame) - focus_ : long(focus_) - frame; }

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t peak_ = 0;
    int focus_ = 0;
    std::map<int, PicturePtr> pictures_;
};

}  // namespace cuemender::media
