// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/frame_server.h"

#include "common/error.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace cuemender::media {

namespace {
constexpr size_t kStreamedFramesKept = 8;
}

FrameServer::FrameServer(VideoDecoder& decoder, const FrameIndex& index, FrameCache& cache,
                         std::function<bool()> cancelled)
    : decoder_(decoder), index_(index), cache_(cache), cancelled_(std::move(cancelled))
{
}

PicturePtr FrameServer::Cached(int frame)
{
    frame = std::clamp(frame, 0, std::max(0, index_.Count() - 1));
    PicturePtr cached = cache_.Get(frame);
    if (cached)
        ++stats_.cacheHits;
    return cached;
}

PicturePtr FrameServer::Get(int frame, bool leaveRunUp)
{
    frame = std::clamp(frame, 0, std::max(0, index_.Count() - 1));
    if (PicturePtr cached = Cached(frame))
        return cached;
    // A run begun by Fill keeps what it decodes: those frames are the ones work ahead was for.
    const bool keepAll = std::exchange(filledRun_, false);
    int key = index_.KeyPointFor(frame);
    bool resume = Resumable(frame, frame, key);
    for (;;) {
        if (!resume) {
            StartRun(key);
            SkipBefore(key, leaveRunUp ? frame : FirstKept(index_.KeyPoints()[key].frame, frame));
        }
        streaming_ = resume && !keepAll;
        resume = false;
        target_ = frame;
        found_ = nullptr;
        const Outcome outcome = RunUntil(frame);
        if (outcome == Outcome::Reached && found_)
            return found_;
        if (key == 0 || fromStart_) {
            if (lastPicture_)
                return lastPicture_;  // nothing before it can be decoded
            throw Error("Cannot decode frame " + std::to_string(frame) + " of the video");
        }
        --key;  // the seek landed after the frame, or gave nothing: start earlier
    }
}

void FrameServer::Fill(int first, int last, int stopWhenRefused)
{
    const int count = index_.Count();
    if (count == 0)
        return;
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, first, count - 1);
    // Work ahead is stopped and taken up again often: where a seek for `first` went too far
    // last time, start where it did not.
    int key = first == passedFirst_ ? passedKey_ : index_.KeyPointFor(first);
    bool resume = Resumable(first, last, key);
    filledRun_ = true;
    stopWhenRefused_ = stopWhenRefused;
    filling_ = true;
    struct Done {
        FrameServer* server;
        ~Done()
        {
            server->stopWhenRefused_ = -1;
            server->filling_ = false;
        }
    } done{this};
    for (;;) {
        if (!resume) {
            StartRun(key);
            SkipBefore(key, FirstKept(index_.KeyPoints()[key].frame, last));
        }
        streaming_ = false;
        resume = false;
        target_ = -1;
        found_ = nullptr;
        // The frames up to `first` tell whether the seek went too far, as in Get.
        if (RunUntil(first) != Outcome::Passed)
            break;
        if (key == 0 || fromStart_)
            return;
        --key;
        passedFirst_ = first;
        passedKey_ = key;
    }
    if (!ended_)
        RunUntil(last);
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

bool FrameServer::Resumable(int first, int last, int key) const
{
    // Going on decoding costs no more than starting again at the key point, nor than starting at
    // the beginning of a file that cannot seek. The frames a jump leaves out (its run may have
    // been cancelled on the way) are not there to go on to.
    return running_ && !ended_ && last_ < last && std::max(first, last_ + 1) >= skippedBelow_ &&
           (last_ + 1 >= index_.KeyPoints()[key].frame || !decoder_.CanSeek());
}

void FrameServer::StartRun(int key)
{
    // The run under way is over, whether or not the new one can begin: a seek that fails (the
    // file has gone) leaves nothing to go on with.
    running_ = false;
    // Where the file cannot seek, decoding starts at its beginning instead.
    const bool atKey = decoder_.Seek(index_.KeyPoints()[key]);
    ++stats_.seeks;
    running_ = true;
    ended_ = false;
    fromStart_ = key == 0 || !atKey;
    floor_ = fromStart_ ? 0 : index_.KeyPoints()[key].frame;
    last_ = -1;
    lastPicture_ = nullptr;
    unknown_.clear();
    streamed_.clear();
    skippedBelow_ = floor_;
}

void FrameServer::SkipBefore(int key, int kept)
{
    // Skipping goes by the packets' times, which must order the file for that; and a file read
    // from its beginning instead of the key point has more before the frame. The pictures that
    // come out at the end of the file may carry nothing to know them by: they are placed after
    // the last one known, so nothing of the last group is skipped.
    kept = std::min(kept, index_.KeyPoints().back().frame);
    const bool atKey = key == 0 || !fromStart_;
    if (kept > floor_ && atKey && !index_.TimesStartAgain() &&
        decoder_.SkipUnreferencedBefore((index_.SecondsOfFrame(kept - 1) + index_.SecondsOfFrame(kept)) / 2))
        skippedBelow_ = kept;
}

int FrameServer::FirstKept(int key, int target) const
{
    if (pictureBytes_ == 0)
        return key;  // nothing known of the pictures yet
    const long held = static_cast<long>(cache_.Budget() / pictureBytes_);
    // The cache keeps what is nearest its focus; the frame asked for is always kept.
    const long first = static_cast<long>(cache_.Focus()) - held;
    return static_cast<int>(std::clamp<long>(first, key, target));
}

bool FrameServer::RefusedNext() const
{
    const int next = last_ + 1;
    return stopWhenRefused_ >= 0 && next >= stopWhenRefused_ && lastPicture_ &&
           !cache_.WouldKeep(next, lastPicture_->DecodedBytes());
}

FrameServer::Outcome FrameServer::RunUntil(int frame)
{
    std::vector<FramePtr> pictures;
    while (last_ < frame && !RefusedNext()) {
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
        // Slots without a picture of their own (empty AVI chunks) show the previous one again;
        // skipped pictures are simply not there.
        for (int f = std::max(last_ + 1, skippedBelow_); f < frame; ++f)
            Keep(f, lastPicture_);
    }
    Keep(frame, picture);
    last_ = frame;
    lastPicture_ = picture;
    return true;
}

void FrameServer::Keep(int frame, const PicturePtr& picture)
{
    pictureBytes_ = picture->DecodedBytes();
    if (frame == target_)
        found_ = picture;
    cache_.Put(frame, picture);
    if (filling_ && std::abs(frame - cache_.Focus()) <= cache_.ReadyReach() && cache_.Get(frame) == picture)
        cache_.MakeReady(picture);
    if (streaming_) {
        streamed_.push_back(frame);
        while (streamed_.size() > kStreamedFramesKept) {
            cache_.Remove(streamed_.front());
            streamed_.pop_front();
        }
    }
}

}  // namespace cuemender::media
