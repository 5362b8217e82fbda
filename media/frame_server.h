#pragma once
// Exact frames on demand: gives the picture of any frame number of the index, served from the
// cache when it holds it, otherwise decoded from the nearest key point before it. Every decoded
// picture is identified through the index; a seek that passed the frame asked for is repeated
// from an earlier key point. Not thread-safe: one thread at a time.
//
// What it keeps: when it has to start decoding at a key point (a jump, the first step back into
// a group), every frame it decodes up to the one asked for goes to the cache, whose budget keeps
// those nearest to it. When it only decodes on (stepping forward, playing), it keeps just the
// last few frames: filling the whole budget would cost each step a write to cold memory, and a
// step back further than that decodes the group once and keeps it.
//
// The cache's focus is left to the caller. A long decode asks `cancelled` between packets and
// gives up with Superseded when it says so; the run stays where it was and can be resumed.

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
    PicturePtr Get(int frame);

    // The picture of frame 0 at the least cost, for opening a file: only the first key frame is
    // decoded (the decoder does not wait for the pictures after it). The next Get starts afresh.
    PicturePtr First();

    // Counters for tests and benchmarks, readable from any thread.
    struct Stats {
        std::atomic<long> decoded{0};  // pictures out of the decoder
        std::atomic<long> seeks{0};
        std::atomic<long> cacheHits{0};
    };
    const Stats& stats() const { return stats_; }

private:
    enum class Outcome { Reached, Passed, Ended };

    void StartRun(int key);
    Outcome RunUntil(int frame);
    // Takes the next pictures the decoder gave; returns Passed when the first one is after `target`.
    Outcome Take(std::vector<FramePtr>& pictures, int target);
    bool Accept(int frame, const PicturePtr& picture, int target);
    // When the decoder has given all it will: places the pictures nothing identified, after the
    // last one. At the end of the file they are its last frames.
    void PlaceUnknown(int target, bool atEnd);
    void Keep(int frame, const PicturePtr& picture);

    VideoDecoder& decoder_;
    const FrameIndex& index_;
    FrameCache& cache_;
    std::function<bool()> cancelled_;
    Stats stats_;

    // The current decoding run: from a key point onwards, pictures in presentation order.
    bool running_ = false;
    bool ended_ = false;
    bool fromStart_ = false;
    int floor_ = 0;   // frames before it need pictures from before the key point
    int last_ = -1;   // last frame given a picture in this run
    PicturePtr lastPicture_;
    std::vector<FramePtr> unknown_;  // pictures the index could not place yet
    bool streaming_ = false;         // decoding on for a frame after the last one
    std::deque<int> streamed_;       // frames kept while streaming, oldest first
    int target_ = -1;
    PicturePtr found_;
};

}  // namespace cuemender::media
