// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/decode_ahead.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace cuemender::media {

namespace {
// Going back, work starts once the cache would keep this share of the pictures it has room for.
constexpr std::size_t kShareOfRoomPerStart = 8;
}  // namespace

std::optional<AheadJob> PlanAhead(const FrameIndex& index, const FrameCache& cache, int frame, Direction direction)
{
    const int count = index.Count();
    if (frame < 0 || frame >= count)
        return std::nullopt;
    // The frames decoded ahead take about as much room as the one shown without its image.
    const PicturePtr shown = cache.Get(frame);
    if (!shown)
        return std::nullopt;
    const std::vector<KeyPoint>& keys = index.KeyPoints();
    const int group = index.KeyPointFor(frame);
    if (direction == Direction::Back) {
        int low = frame;
        while (low > 0 && cache.Contains(low - 1))
            --low;
        if (low == 0)
            return std::nullopt;
        const int key = index.KeyPointFor(low - 1);
        if (key < group - 1)
            return std::nullopt;
        // Every start costs the decoding from the key point: it waits until the cache would keep
        // a good part of what it decodes, not just one more frame.
        const std::size_t room = cache.Budget() / shown->DecodedBytes();
        const int chunk = static_cast<int>(std::max<std::size_t>(1, room / kShareOfRoomPerStart));
        const int farthest = std::max(keys[static_cast<size_t>(key)].frame, low - chunk);
        if (!cache.WouldKeep(farthest, shown->DecodedBytes()))
            return std::nullopt;
        // Decoding has to start at the key point; the frames the cache will not keep go by.
        return AheadJob{keys[static_cast<size_t>(key)].frame, low - 1, -1};
    }
    int high = frame;
    while (high + 1 < count && cache.Contains(high + 1))
        ++high;
    const int next = high + 1;
    if (next >= count)
        return std::nullopt;
    const int end =
        static_cast<size_t>(group) + 2 < keys.size() ? keys[static_cast<size_t>(group) + 2].frame - 1 : count - 1;
    if (next > end || !cache.WouldKeep(next, shown->DecodedBytes()))
        return std::nullopt;
    return AheadJob{next, end, next};
}

std::optional<AheadJob> PlanRunUp(const FrameIndex& index, const FrameCache& cache, int frame)
{
    if (frame <= 0 || frame >= index.Count())
        return std::nullopt;
    const PicturePtr shown = cache.Get(frame);
    if (!shown)
        return std::nullopt;
    const int key = index.KeyPoints()[static_cast<size_t>(index.KeyPointFor(frame))].frame;
    int low = frame;
    while (low > key && cache.Contains(low - 1))
        --low;
    if (low <= key || !cache.WouldKeep(low - 1, shown->DecodedBytes()))
        return std::nullopt;
    return AheadJob{key, low - 1, -1};
}

DecodeAhead::DecodeAhead(PictureSource& source, FrameCache& cache, std::function<void()> ready)
    : source_(source), cache_(cache), ready_(std::move(ready)), thread_([this] { Run(); })
{
}

DecodeAhead::~DecodeAhead()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        pending_.reset();
        shown_ = nullptr;
    }
    source_.Cancel();
    wake_.notify_one();
    thread_.join();
}

void DecodeAhead::Follow(int frame, Direction direction, bool runUpLeft)
{
    {
        std::lock_guard lock(mutex_);
        pending_ = Request{frame, direction, runUpLeft, source_.Version()};
        stats_.busy = true;
    }
    wake_.notify_one();
}

void DecodeAhead::Stop()
{
    {
        std::lock_guard lock(mutex_);
        pending_.reset();
        if (!working_ && !shown_)
            stats_.busy = false;
    }
    source_.Cancel();
}

void DecodeAhead::Prepare(const PicturePtr& shown)
{
    {
        std::lock_guard lock(mutex_);
        shown_ = shown;
        stats_.busy = true;
    }
    wake_.notify_one();
}

void DecodeAhead::PrepareShown()
{
    PicturePtr shown;
    {
        std::lock_guard lock(mutex_);
        shown = std::exchange(shown_, nullptr);
    }
    if (shown && !cache_.Ready(*shown) && cache_.MakeReady(shown) && ready_)
        ready_();
}

void DecodeAhead::PrepareAround(const Request& request)
{
    // The way the user is going first, then a few the other way.
    const int reach = cache_.ReadyReach();
    const int step = request.direction == Direction::Forward ? 1 : -1;
    for (int way : {step, -step}) {
        for (int i = 1; i <= (way == step ? reach : reach / 4); ++i) {
            if (source_.Version() != request.version)
                return;
            PrepareShown();
            const PicturePtr picture = cache_.Get(request.frame + way * i);
            if (!picture)
                break;
            cache_.MakeReady(picture);
        }
    }
}

std::string DecodeAhead::LastFailure() const
{
    std::lock_guard lock(mutex_);
    return lastFailure_;
}

void DecodeAhead::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || pending_ || shown_; });
        if (quit_)
            return;
        const std::optional<Request> request = std::exchange(pending_, std::nullopt);
        working_ = true;
        lock.unlock();
        PrepareShown();
        if (request)
            Work(*request);
        lock.lock();
        working_ = false;
        if (!pending_ && !shown_)
            stats_.busy = false;
    }
}

void DecodeAhead::Work(const Request& request)
{
    std::optional<AheadJob> previous;
    bool runUp = request.runUpLeft;
    while (source_.Version() == request.version) {
        PrepareShown();
        std::optional<AheadJob> job;
        if (runUp)
            job = PlanRunUp(source_.Index(), cache_, request.frame);
        runUp = false;
        if (!job)
            job = PlanAhead(source_.Index(), cache_, request.frame, request.direction);
        // The same job again: the cache kept nothing of the last one.
        if (!job || (previous && previous->first == job->first && previous->last == job->last))
            break;
        previous = job;
        ++stats_.jobs;
        long decoded = 0;
        bool finished = false;
        try {
            finished = source_.Fill(job->first, job->last, job->stopWhenRefused, request.version, decoded);
        } catch (const std::exception& e) {
            // Kept for the record, not shown: the run it broke is over, so the user's own request
            // for these frames starts afresh and meets the failure itself.
            std::lock_guard lock(mutex_);
            ++stats_.failures;
            lastFailure_ = e.what();
        }
        stats_.decoded += decoded;
        if (!finished)
            return;
    }
    // Frames decoded before (by a jump, or for another size of the display) are made ready too.
    PrepareAround(request);
}

}  // namespace cuemender::media
