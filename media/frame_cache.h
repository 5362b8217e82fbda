// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoded pictures by frame number, within a memory budget. When the budget is full, the
// pictures farthest from the focus (the frame being shown or sought) go first, so that after a
// group of pictures has been decoded for a step back, the frames just before it stay.
//
// A picture shown in several time slots (AVI empty chunks repeat the previous picture) is
// charged once. Every member may be called from any thread.
//
// The cache also knows the size pictures are drawn at (in device pixels): a picture made ready
// for the display carries its image at that size, and the image is charged with the picture.
// Only the frames within ReadyReach() of the focus keep their images: farther away they would
// take the room of decoded frames, which are what a step back needs.

#include "media/picture.h"

#include <QSize>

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

    // The size pictures are converted to for the display; empty (the default): none are.
    void SetImageSize(QSize size);
    QSize ImageSize() const;
    // Whether the picture has its image at the display's size (true when there is no display).
    bool Ready(const Picture& picture) const;
    // Converts the picture to the display's size unless it is there already, on the calling
    // thread, and charges the image when the cache holds the picture. Returns false when the
    // display size changed meanwhile or the picture cannot be converted.
    bool MakeReady(const PicturePtr& picture);
    // How many frames on each side of the focus are worth making ready: at most 8, and their
    // images take at most a 32nd of the budget (a step back wants the room for decoded frames).
    int ReadyReach() const;

private:
    long Distance(int frame) const { return frame > focus_ ? long(frame) - focus_ : long(focus_) - frame; }
    int Farthest() const;
    void RemoveHeld(int frame);
    // The picture's size changed (its image): its charge follows it.
    void Recharge(const Picture* picture);
    // Drops the images of the frames farther from the focus than ReadyReach, but `keep`'s.
    void DropFarImages(const Picture* keep);
    int ReadyReachHeld() const;

    mutable std::mutex mutex_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::size_t peak_ = 0;
    int focus_ = 0;
    std::map<int, PicturePtr> pictures_;
    struct Held {
        int frames = 0;           // how many frames hold the picture
        std::size_t charged = 0;  // bytes counted for it
    };
    std::unordered_map<const Picture*, Held> slots_;
    QSize imageSize_;
};

}  // namespace cuemender::media
