// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding ahead of the user on a worker thread. After a command has shown a frame, the worker
// decodes into the cache what the next steps in the same direction will want (after a jump, the
// frames before the one shown first, which the jump left out): stepping back, the
// frames before the cached ones around the position, down to the start of the previous group of
// pictures; stepping forward, the frames after them, up to the end of the next group. Crossing
// into another group is then served from the cache.
//
// What it decodes, and the frames the cache holds next to the position, it also makes ready for
// the display (converted to the display's size), nearest first. When the display changes size,
// the picture on screen is converted again here, before anything else, and `ready` is called
// (on the worker's thread) once it is.
//
// The user goes first: every request to the picture source stops the work between two packets,
// and the next Follow plans it afresh (a run left half-way is taken up again where it stopped).
// The work keeps within the cache's budget without moving its focus: it only decodes towards
// frames the cache would keep. A failure is counted, not shown: it ends the run it broke, and the
// user's own request meets it afresh.

#include "media/frame_cache.h"
#include "media/picture_source.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace cuemender::media {

enum class Direction { Back, Forward };

// One piece of work: decode `first` to `last`; stop before a frame from `stopWhenRefused` on
// that the cache would not keep (-1: never).
struct AheadJob {
    int first = 0;
    int last = 0;
    int stopWhenRefused = -1;
};

// What to decode next for a user at `frame` going `direction`, judged from what the cache holds
// and would keep; nothing when the cache already holds it or would not keep it.
std::optional<AheadJob> PlanAhead(const FrameIndex& index, const FrameCache& cache, int frame, Direction direction);
// The frames of `frame`'s group of pictures before it that a jump left out and the cache would
// keep, for the steps back after it; nothing when the cache holds them or would not keep them.
std::optional<AheadJob> PlanRunUp(const FrameIndex& index, const FrameCache& cache, int frame);

class DecodeAhead {
public:
    DecodeAhead(PictureSource& source, FrameCache& cache, std::function<void()> ready = {});
    ~DecodeAhead();  // stops the work under way and waits for the worker
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // A command has just shown `frame`, moving in `direction`: plans the work from there. With
    // `runUpLeft` (a jump that decoded none of the frames before it), the frames before it come
    // first, for the steps back.
    void Follow(int frame, Direction direction, bool runUpLeft = false);
    // Drops the work planned; the work under way stops between two packets.
    void Stop();
    // Makes the picture on screen ready for the display as soon as the work under way allows;
    // `ready` follows.
    void Prepare(const PicturePtr& shown);

    // Counters for tests and benchmarks, readable from any thread.
    struct Stats {
        std::atomic<long> jobs{0};      // pieces of work begun
        std::atomic<long> decoded{0};   // pictures out of the decoder for them
        std::atomic<bool> busy{false};  // planning or decoding now
        std::atomic<long> failures{0};  // pieces of work that failed
    };
    const Stats& stats() const { return stats_; }
    // The message of the latest failure; empty when none.
    std::string LastFailure() const;

private:
    struct Request {
        int frame;
        Direction direction;
        bool runUpLeft;
        uint64_t version;
    };
    void Run();
    void Work(const Request& request);
    // Makes the picture asked for by Prepare ready, if any.
    void PrepareShown();
    // Makes the frames the cache holds around the request's ready, until a newer request.
    void PrepareAround(const Request& request);

    PictureSource& source_;
    FrameCache& cache_;
    std::function<void()> ready_;
    Stats stats_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    PicturePtr shown_;  // to make ready for the display
    bool working_ = false;
    bool quit_ = false;
    std::string lastFailure_;
    std::thread thread_;
};

}  // namespace cuemender::media
