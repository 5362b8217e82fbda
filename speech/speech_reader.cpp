// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speech_reader.h"

#include "speech/block_queue.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <vector>

namespace cuemender {

namespace {

// A block starting this far before the end of the one before it is a clock starting again; less
// is the overlap decoders leave at a seek or a packet boundary.
constexpr double kFallBack = 0.5;

// A run after a jump that lasts no longer than this may be stray timestamps, when the blocks
// after it take up the run before the jump again.
constexpr double kStrayRun = 10;

// Blocks decoded ahead of the detector, in batches (a block is one packet's samples, some tens
// of ms: a batch is about a second).
constexpr size_t kBatchBlocks = 48;
constexpr size_t kBatchesAhead = 4;

}  // namespace

ContinuingClock::ContinuingClock(double soundSeconds)
    : longestHole_(soundSeconds > 0 ? std::min(soundSeconds, kLongestHole) : kLongestHole)
{
}

double ContinuingClock::Place(double fileStart, double seconds)
{
    if (!started_) {
        started_ = true;
        origin_ = fileStart;
        end_ = fileStart;
    }
    double start = fileStart + shift_;
    if (before_ && end_ - before_->end > kStrayRun)
        before_.reset();
    if (std::abs(start - end_) > kFallBack && before_) {
        // The run before the jump goes on: where it stopped, or where it would be now.
        const double resumed = fileStart + before_->shift;
        if (resumed >= before_->end - kFallBack && resumed <= end_ + kFallBack) {
            shift_ = before_->shift;
            before_.reset();
            end_ = std::max(end_, resumed + seconds);
            return resumed;
        }
    }
    if (start < end_ - kFallBack || start > end_ + longestHole_) {
        before_ = Run{shift_, end_};
        shift_ += end_ - start;
        start = end_;
    }
    end_ = std::max(end_, start + seconds);
    return start;
}

std::optional<SpeechTrack> ReadSpeech(SpeechSource& source, const std::function<bool(double fraction)>& progress,
                                      const std::function<void(const SpeechBlock&)>& onBlock)
{
    const double duration = source.DurationSeconds();
    // Decoding and detecting take about as long as each other: the sound is decoded on a thread
    // of its own while this one detects.
    // Blocks travel in batches: a wake-up per packet would cost more than the packet.
    using Batch = std::vector<SpeechBlock>;
    BlockQueue<Batch> queue(kBatchesAhead);
    std::exception_ptr failure;
    std::jthread decoder([&] {
        try {
            Batch batch;
            SpeechBlock block;
            while (source.Next(block)) {
                batch.push_back(std::move(block));
                block = {};
                if (batch.size() == kBatchBlocks) {
                    if (!queue.Push(std::move(batch)))
                        break;
                    batch = {};
                }
            }
            if (!batch.empty())
                queue.Push(std::move(batch));
        } catch (...) {
            failure = std::current_exception();
        }
        queue.Close();
    });
    // Whichever way this thread leaves, the decoder stops and is joined before `source` goes.
    struct Stop {
        BlockQueue<Batch>& queue;
        std::jthread& decoder;
        ~Stop()
        {
            queue.Close();
            if (decoder.joinable())
                decoder.join();
        }
    } stop{queue, decoder};

    VoiceActivityDetector detector;
    ContinuingClock clock(duration);
    Batch batch;
    while (queue.Pop(batch)) {
        for (SpeechBlock& block : batch) {
            const double seconds = static_cast<double>(block.samples.size()) / kSpeechSampleRate;
            block.start = clock.Place(block.start, seconds);
            detector.Feed(block.start - clock.Origin(), std::span<const float>(block.samples));
            if (onBlock)
                onBlock(block);
            const double fraction = duration > 0 ? std::clamp(detector.Position() / duration, 0.0, 1.0) : 0.0;
            if (progress && !progress(fraction))
                return std::nullopt;
        }
    }
    decoder.join();
    if (failure)
        std::rethrow_exception(failure);
    SpeechTrack track = detector.Finish();
    track.origin = clock.Origin();
    return track;
}

}  // namespace cuemender
