#include "media/frame_server.h"

#include "common/error.h"

#include <algorithm>
#include <string>

namespace cuemender::media {

namespace {
constexpr size_t kStreamedFramesKept = 8;
}

FrameServer::FrameServer(VideoDecoder& decoder, const FrameIndex& index, FrameCache& cache,
                         std::function<bool()> cancelled)
    : decoder_(decoder), index_(index), cache_(cache), cancelled_(std::move(cancelled))
{
}

PicturePtr FrameServer::Get(int frame)
{
    frame = std::clamp(frame, 0, std::max(0, index_.Count() - 1));
    if (PicturePtr cached = cache_.Get(frame)) {
        ++stats_.cacheHits;
        return cached;
    }
    int key = index_.KeyPointFor(frame);
    // Going on decoding costs no more than starting again at the key point.
    bool resume = running_ && !ended_ && last_ < frame && last_ + 1 >= index_.KeyPoints()[key].frame;
    for (;;) {
        if (!resume)
            StartRun(key);
        streaming_ = resume;
        resume = false;
        target_ = frame;
        found_ = nullptr;
        const Outcome outcome = RunUntil(frame);
        if (outcome == Outcome::Reached && found_)
            return found_;
        if (key == 0) {
            if (lastPicture_)
                return lastPicture_;  // nothing before it can be decoded
            throw Error("Cannot decode frame " + std::to_string(frame) + " of the video");
        }
        --key;  // the seek landed after the frame, or gave nothing: start earlier
    }
}

PicturePtr FrameServer::First()
{
    StartRun(0);
    std::vector<FramePtr> pictures;
    decoder_.DecodeFirstKeyPicture(pictures);
    stats_.decoded += static_cast<long>(pictures.size());
    target_ = 0;
    found_ = nullptr;
    Take(pictures, 0);
    PlaceUnknown(0, false);
    running_ = false;  // the decoder has been drained
    return found_ ? found_ : Get(0);
}

void FrameServer::PlaceUnknown(int target, bool atEnd)
{
    // Pictures that nothing identified follow the last one, or the floor of the run.
    int next = std::max(floor_, last_ + 1);
    // A run from a key point near the end may give only pictures without a timestamp (an MPEG
    // program stream's last key frame): they are the last frames, not those at the key point,
    // whose B-frames need the group before it.
    if (atEnd && last_ < 0 && !fromStart_)
        next = std::max(next, index_.Count() - static_cast<int>(unknown_.size()));
    for (FramePtr& p : unknown_)
        if (next < index_.Count())
            Accept(next++, std::make_shared<const Picture>(std::move(p)), target);
    unknown_.clear();
}

void FrameServer::StartRun(int key)
{
    decoder_.Seek(index_.KeyPoints()[key]);
    ++stats_.seeks;
    running_ = true;
    ended_ = false;
    fromStart_ = key == 0;
    floor_ = fromStart_ ? 0 : index_.KeyPoints()[key].frame;
    last_ = -1;
    lastPicture_ = nullptr;
    unknown_.clear();
    streamed_.clear();
}

FrameServer::Outcome FrameServer::RunUntil(int frame)
{
    std::vector<FramePtr> pictures;
    while (last_ < frame) {
        if (cancelled_ && cancelled_())
            throw Superseded{};
        pictures.clear();
        if (!decoder_.Decode(pictures)) {
            ended_ = true;
            PlaceUnknown(frame, true);
            if (last_ < 0)
                return Outcome::Ended;
            // The last picture stays on screen to the end of the index.
            for (int f = last_ + 1; f < index_.Count(); ++f)
                Keep(f, lastPicture_);
            last_ = std::max(last_, index_.Count() - 1);
            return found_ ? Outcome::Reached : Outcome::Ended;
        }
        stats_.decoded += static_cast<long>(pictures.size());
        if (Take(pictures, frame) == Outcome::Passed)
            return Outcome::Passed;
    }
    return Outcome::Reached;
}

FrameServer::Outcome FrameServer::Take(std::vector<FramePtr>& pictures, int target)
{
    for (FramePtr& p : pictures) {
        int frame = index_.FrameOfPicture(*p);
        if (frame < 0) {
            if (last_ < 0) {
                unknown_.push_back(std::move(p));
                continue;
            }
            frame = last_ + 1;
        } else if (!unknown_.empty()) {
            // The pictures before it, in presentation order, are the frames just before it.
            int f = frame - static_cast<int>(unknown_.size());
            for (FramePtr& u : unknown_) {
                if (!Accept(f++, std::make_shared<const Picture>(std::move(u)), target)) {
                    unknown_.clear();
                    return Outcome::Passed;
                }
            }
            unknown_.clear();
        }
        if (frame >= index_.Count())
            continue;
        if (!Accept(frame, std::make_shared<const Picture>(std::move(p)), target))
            return Outcome::Passed;
    }
    return Outcome::Reached;
}

// Returns false when the run's first picture comes after the target: the seek went too far.
bool FrameServer::Accept(int frame, const PicturePtr& picture, int target)
{
    if (frame <= last_ || frame < floor_)
        return true;  // a repeat, or a picture that needs the group before the key point
    if (last_ < 0) {
        if (frame > target && !fromStart_)
            return false;
        // From the start of the file, frames before the first picture show that picture.
        for (int f = fromStart_ ? 0 : frame; f < frame; ++f)
            Keep(f, picture);
    } else {
        // Slots without a picture of their own (empty AVI chunks) show the previous one again.
        for (int f = last_ + 1; f < frame; ++f)
            Keep(f, lastPicture_);
    }
    Keep(frame, picture);
    last_ = frame;
    lastPicture_ = picture;
    return true;
}

void FrameServer::Keep(int frame, const PicturePtr& picture)
{
    if (frame == target_)
        found_ = picture;
    cache_.Put(frame, picture);
    if (streaming_) {
        streamed_.push_back(frame);
        while (streamed_.size() > kStreamedFramesKept) {
            cache_.Remove(streamed_.front());
            streamed_.pop_front();
        }
    }
}

}  // namespace cuemender::media
