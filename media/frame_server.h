// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact frames on demand: gives the picture of any frame number of the index, served from the
// cache when it holds it, otherwise decoded from the nearest key point before it. Every decoded
// picture is identified through the index; a seek that passed the frame asked for is repeated
// from an earlier key point. Not thread-safe: one thread at a time.
//
// What it keeps: when it has to start decoding at a key point (a jump, the first step back into
// a group), every frame it decodes up to the one asked for goes to the cache, whose budget keeps
// those nearest to it; unless the caller leaves them to later work (the player's jumps, whose
// work ahead fills them in once the frame is shown). When it only decodes on (stepping forward,
// playing), it keeps just the last few frames: filling the whole budget would cost each step a
// write to cold memory, and a step back further than that decodes the group once and keeps it.
//
// Pictures of a run that the cache would not keep (farther from its focus than its budget holds)
// and that no other picture refers to are not decoded at all, where the container allows it
// (see VideoDecoder::SkipUnreferencedBefore): a jump decodes little more than the reference
// pictures up to its frame.
//
// Work ahead also makes what it decodes and the cache keeps ready for the display (converted to
// the display's size), so that a step to it has nothing left to do but draw.
//
// The cache's focus is left to the caller. A long decode asks `cancelled` between packets and
// gives up with Superseded when it says so; the run stays where it was and can be resumed for the
// frames it has not left out. A run that cannot begin (the file cannot be opened again) leaves
// no run to resume: the next request starts afresh.

#include "media/frame_cache.h"
#include "media/frame_index.h"
#include "media/video_decoder.h"

#include <atomic>
#include <deque>
#include <functional>
#include <vector>

namespace cuemender::media {

// Thrown out of Get when the request was cancelled.
struct Superseded {};

class FrameServer {
public:
    FrameServer(VideoDecoder& decoder, const FrameIndex& index, FrameCache& cache,
                std::function<bool()> cancelled = {});

    // The picture of `frame` (0 to Count() - 1). Throws Error when the file cannot give any picture.
    // With `leaveRunUp`, a run that has to start at a key point keeps none of the frames before
    // `frame` and skips every picture on the way that nothing refers to: the caller has them
    // decoded later (work ahead), so that a jump shows its frame as soon as it can.
    PicturePtr Get(int frame, bool leaveRunUp = false);

    // The picture of frame 0 at the least cost, for opening a file: only the first key frame is
    // decoded (the decoder does not wait for the pictures after it). The next Get starts afresh.
    PicturePtr First();

    // Work ahead: decodes frames `first` to `last` into the cache without returning a picture,
    // going on with the current run when it can, else from the key point before `first`. Every
    // frame decoded is offered to the cache, none dropped as when streaming; it stops before a
    // frame from `stopWhenRefused` on that the cache would not keep (-1: never), so that a later
    // Fill goes on from there. Pictures before the frames the cache would keep that nothing
    // refers to are skipped, as in Get. Cancelled like Get. A Get that goes on with a run begun here keeps its
    // frames too. Throws Error when the file cannot give the pictures.
    void Fill(int first, int last, int stopWhenRefused);

    // The picture of `frame` when the cache holds it, counted as a hit; safe from any thread
    // while another one decodes.
    PicturePtr Cached(int frame);

    // Counters for tests and benchmarks, readable from any thread.
    struct Stats {
        std::atomic<long> decoded{0};  // pictures out of the decoder
        std::atomic<long> seeks{0};
        std::atomic<long> cacheHits{0};
    };
    const Stats& stats() const { return stats_; }

private:
    enum class Outcome { Reached, Passed, Ended };

    // A request for the frames `first` to `last`, whose key point is `key`, can go on with the
    // run under way.
    bool Resumable(int first, int last, int key) const;
    void StartRun(int key);
    // Skips the pictures of the run just started that nothing refers to, before `kept`.
    void SkipBefore(int key, int kept);
    Outcome RunUntil(int frame);
    // While filling: the next frame is one the cache would not keep, so it is not decoded.
    bool RefusedNext() const;
    // Takes the next pictures the decoder gave; returns Passed when the first one is after `target`.
    Outcome Take(std::vector<FramePtr>& pictures, int target);
    bool Accept(int frame, const PicturePtr& picture, int target);
    // When the decoder has given all it will: places the pictures nothing identified, after the
    // last one. At the end of the file they are its last frames.
    void PlaceUnknown(int target, bool atEnd);
    void Keep(int frame, const PicturePtr& picture);
    // Frames before the returned one, in a run from `key` to `target`, would not stay in the cache.
    int FirstKept(int key, int target) const;

    VideoDecoder& decoder_;
    const FrameIndex& index_;
    FrameCache& cache_;
    std::function<bool()> cancelled_;
    Stats stats_;

    // The current decoding run: from a key point onwards, pictures in presentation order.
    bool running_ = false;
    bool ended_ = false;
    bool fromStart_ = false;
    int floor_ = 0;  // frames before it need pictures from before the key point
    int last_ = -1;  // last frame given a picture in this run
    PicturePtr lastPicture_;
    std::vector<FramePtr> unknown_;  // pictures the index could not place yet
    bool streaming_ = false;         // decoding on for a frame after the last one
    std::deque<int> streamed_;       // frames kept while streaming, oldest first
    bool filledRun_ = false;         // the run was last taken on by Fill
    bool filling_ = false;           // Fill is under way: what the cache keeps is made ready
    int stopWhenRefused_ = -1;       // while filling: from this frame on, only what the cache keeps
    int passedFirst_ = -1;           // Fill's seek for this frame went too far: it starts at
    int passedKey_ = 0;              // this key point instead
    int target_ = -1;
    PicturePtr found_;
    int skippedBelow_ = 0;          // frames of the run before it may have been skipped
    std::size_t pictureBytes_ = 0;  // the size of the last picture decoded
};

}  // namespace cuemender::media
