// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape of the sound, for drawing it at any zoom: the lowest and highest sample and the RMS of
// every 4 ms of mono sound (at 16 kHz), and the same figures for 4, 16, 64, ... times longer
// stretches above them, so that a column of a drawing over two minutes reads a few coarse buckets
// instead of thousands of samples. About 7 MB an hour.
//
// One thread appends the sound as it is read while others query what is there so far; a lock
// guards every call, each of which is short (a block of samples, or one drawing's columns).

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace cuemender {

class SoundEnvelope {
public:
    explicit SoundEnvelope(int sampleRate = 16000);
    SoundEnvelope(const SoundEnvelope&) = delete;
    SoundEnvelope& operator=(const SoundEnvelope&) = delete;

    // Mono samples in -1..1 whose first one is at `startSeconds` on the file's clock. The first
    // block sets where the envelope begins; a block that begins after the end of what was read
    // leaves silence in between, and samples before that end (an overlap) are skipped.
    void Append(double startSeconds, std::span<const float> samples);

    // The whole sound has been appended (nothing more will come).
    void MarkComplete();
    bool Complete() const;

    struct Column {
        float low = 0;       // lowest sample, -1..0 or above
        float high = 0;      // highest sample
        float rms = 0;       // root mean square of the samples
        bool known = false;  // false where nothing has been read (before the start, past the end)
    };
    // The sound from `t0` to `t1` (seconds on the file's clock) split into `columns` equal
    // stretches; each column merges the buckets whose middle falls inside it, at the level whose
    // buckets are 1/16 to 1/4 of a column (so a loud moment stays within an eighth of a column of
    // its place). Costs O(columns).
    void Query(double t0, double t1, int columns, std::vector<Column>& out) const;
    std::vector<Column> Query(double t0, double t1, int columns) const;

    double Start() const;     // where the first block began; 0 before any
    double ReadUpTo() const;  // the end of the sound that can be queried (whole buckets)
    float Peak() const;       // the highest absolute sample so far
    size_t MemoryBytes() const;
    int SampleRate() const { return rate_; }

    static constexpr int kBucketSamples = 64;  // the finest level: 4 ms at 16 kHz
    static constexpr int kFan = 4;             // buckets of one level in one of the next
    static constexpr int kLevels = 12;         // the coarsest bucket lasts 4^11 * 4 ms, over 4 hours

private:
    struct Bucket {
        int16_t low;
        int16_t high;
        uint16_t rms;  // RMS * 65535
    };
    static constexpr size_t kChunk = 4096;  // buckets stored together; chunks never move

    struct Level {
        std::vector<std::unique_ptr<Bucket[]>> chunks;
        size_t count = 0;
        Bucket& At(size_t i) { return chunks[i / kChunk][i % kChunk]; }
        const Bucket& At(size_t i) const { return chunks[i / kChunk][i % kChunk]; }
        void Put(size_t i, const Bucket& b);  // i <= count
    };

    void Take(float sample);
    void PushBucket();
    static Bucket Merge(const Level& level, size_t first, size_t end);

    const int rate_;
    mutable std::mutex mutex_;
    Level levels_[kLevels];
    bool started_ = false;
    bool complete_ = false;
    double start_ = 0;
    int64_t taken_ = 0;  // samples taken since the start, silence of gaps included
    float peak_ = 0;
    // the bucket being filled
    float low_ = 0;
    float high_ = 0;
    double squares_ = 0;
    int filled_ = 0;
};

// Passes the blocks of an audio source on unchanged, adding each to an envelope on the way, so that
// one read of the sound feeds both the envelope and whatever takes the blocks (the speech
// detector). The source's blocks carry `start` (seconds) and mono `samples`; at the end of the
// source the envelope is marked complete. A read stopped early leaves the envelope with what was
// read, usable as it is.
template <class Source>
class EnvelopeFeed {
public:
    EnvelopeFeed(Source& source, SoundEnvelope& envelope) : source_(source), envelope_(envelope) {}

    template <class Block>
    bool Read(Block& block)
    {
        if (!source_.Read(block)) {
            envelope_.MarkComplete();
            return false;
        }
        envelope_.Append(block.start, std::span<const float>(block.samples));
        return true;
    }

private:
    Source& source_;
    SoundEnvelope& envelope_;
};

}  // namespace cuemender
