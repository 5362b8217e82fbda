// SPDX-License-Identifier: GPL-3.0-or-later
#include "video/sound_envelope.h"

#include <algorithm>
#include <cmath>

namespace cuemender {

namespace {

// Sound past this length (a broken timestamp far ahead) is not kept.
constexpr double kLongestSeconds = 48 * 3600.0;

// Scales by 32767 on both sides of zero, so -1 becomes -32767 and Query's division by 32767 gives
// -1 back. The clamp keeps louder samples from overflowing 16 bits.
int16_t SampleLevel(float sample)
{
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

// Overwrites bucket i, or appends when i equals count. A chunk is added only when i is the first
// bucket past those stored: with one chunk, i = 4096 gives 4096 / 4096 = 1, the number of chunks.
void SoundEnvelope::Level::Put(size_t i, const Bucket& b)
{
    if (i == count) {
        if (i / kChunk == chunks.size())
            chunks.push_back(std::make_unique<Bucket[]>(kChunk));
        ++count;
    }
    At(i) = b;
}

// At least 1, since times are worked out by dividing by the rate.
SoundEnvelope::SoundEnvelope(int sampleRate) : rate_(std::max(sampleRate, 1)) {}

void SoundEnvelope::Append(double startSeconds, std::span<const float> samples)
{
    std::lock_guard lock(mutex_);
    if (samples.empty() || !std::isfinite(startSeconds))
        return;
    if (!started_) {
        started_ = true;
        start_ = startSeconds;
    }
    // The block's place in samples after the first block's start: at 16000 Hz, a start of 2.0 s
    // and a block at 2.5 s give 8000. It is negative for a block from before the start.
    const int64_t at = std::llround((startSeconds - start_) * rate_);
    // Tested before the gap is filled, or a far timestamp would have the loop below store silence
    // all the way to it.
    if (at > static_cast<int64_t>(kLongestSeconds * rate_))
        return;
    size_t skip = 0;
    // With 1000 samples taken, a block of 300 at 900 overlaps by 100, so its last 200 are used.
    // What lies before the start is dropped the same way.
    if (at < taken_) {
        const int64_t overlap = taken_ - at;
        if (overlap >= static_cast<int64_t>(samples.size()))
            return;
        skip = static_cast<size_t>(overlap);
    }
    while (taken_ < at)
        Take(0.0f);  // the silence of a gap
    for (size_t i = skip; i < samples.size(); ++i)
        Take(samples[i]);
}

// Runs under the lock Append holds; neither this nor PushBucket may lock again, as the mutex is
// not recursive.
void SoundEnvelope::Take(float sample)
{
    // One NaN would spoil the sum of squares of its bucket and of the buckets merged from it.
    if (!std::isfinite(sample))
        sample = 0;
    // The first sample seeds both ends, so a bucket wholly above zero keeps a low above zero.
    if (filled_ == 0) {
        low_ = high_ = sample;
        squares_ = 0;
    } else {
        low_ = std::min(low_, sample);
        high_ = std::max(high_, sample);
    }
    squares_ += double(sample) * sample;
    ++taken_;
    if (++filled_ == kBucketSamples)
        PushBucket();
}

void SoundEnvelope::PushBucket()
{
    const double rms = std::sqrt(squares_ / filled_);
    const Bucket bucket{SampleLevel(low_), SampleLevel(high_),
                        static_cast<uint16_t>(std::lround(std::min(rms, 1.0) * 65535.0))};
    filled_ = 0;
    peak_ = std::max({peak_, std::abs(std::clamp(low_, -1.0f, 1.0f)), std::min(high_, 1.0f)});
    size_t index = levels_[0].count;
    levels_[0].Put(index, bucket);
    // Every level above takes the bucket holding this one afresh from its children.
    for (int l = 1; l < kLevels; ++l) {
        // Level 0 bucket 5 has parent 1, whose children are 4 to 7; with 6 buckets stored it
        // merges 4 and 5, and is written again when 6 and 7 arrive. Coarse levels are therefore
        // usable before their buckets are full.
        const size_t parent = index / kFan;
        const size_t first = parent * kFan;
        const size_t end = std::min(first + kFan, levels_[l - 1].count);
        levels_[l].Put(parent, Merge(levels_[l - 1], first, end));
        index = parent;
    }
}

// Needs first < end. The children's RMS values are averaged as squares with equal weight: 0 and
// 100 give the root of 5000, about 71.
SoundEnvelope::Bucket SoundEnvelope::Merge(const Level& level, size_t first, size_t end)
{
    Bucket out = level.At(first);
    double squares = double(out.rms) * out.rms;
    for (size_t i = first + 1; i < end; ++i) {
        const Bucket& b = level.At(i);
        out.low = std::min(out.low, b.low);
        out.high = std::max(out.high, b.high);
        squares += double(b.rms) * b.rms;
    }
    out.rms = static_cast<uint16_t>(std::lround(std::sqrt(squares / double(end - first))));
    return out;
}

void SoundEnvelope::MarkComplete()
{
    std::lock_guard lock(mutex_);
    complete_ = true;
}

bool SoundEnvelope::Complete() const
{
    std::lock_guard lock(mutex_);
    return complete_;
}

void SoundEnvelope::Query(double t0, double t1, int columns, std::vector<Column>& out) const
{
    // Done before the early returns, so the caller gets `columns` entries, unknown until filled,
    // even when nothing has been read.
    out.assign(static_cast<size_t>(std::max(columns, 0)), Column{});
    std::lock_guard lock(mutex_);
    // Written as a negation so that a NaN time is refused too.
    if (columns <= 0 || levels_[0].count == 0 || !(t1 > t0))
        return;
    const double columnSeconds = (t1 - t0) / columns;
    const double samplesPerColumn = columnSeconds * rate_;
    // The coarsest level whose buckets are at most a quarter of a column: a column merges 4 to 16
    // of them, and a bucket is drawn at most an eighth of a column away from where it belongs.
    int l = 0;
    double bucketSamples = kBucketSamples;
    // At 16 kHz, 120 s over 1200 columns is 1600 samples a column: 64 * 16 = 1024 fits and moves
    // up to 256, but 256 * 16 = 4096 does not, so a column merges about 6 buckets.
    while (l + 1 < kLevels && bucketSamples * kFan * kFan <= samplesPerColumn) {
        ++l;
        bucketSamples *= kFan;
    }
    const Level& level = levels_[l];
    const double bucketSeconds = bucketSamples / rate_;
    const double readEnd = static_cast<double>(levels_[0].count) * kBucketSamples / rate_;
    const auto count = static_cast<int64_t>(level.count);
    for (int c = 0; c < columns; ++c) {
        // seconds after the start, within what was read
        const double from = std::max(t0 + c * columnSeconds - start_, 0.0);
        const double to = std::min(t0 + (c + 1) * columnSeconds - start_, readEnd);
        if (!(from < to))
            continue;
        // The buckets whose middle is in the column; zoomed in past the finest level, the one
        // under the column's middle.
        auto first = static_cast<int64_t>(std::ceil(from / bucketSeconds - 0.5));
        // Rounded as the start is, so a bucket on a shared edge goes to one of the two columns.
        // With 4 ms buckets, 11 to 31 ms takes buckets 3 to 7, whose middles are at 14 to 30 ms.
        auto end = std::min(static_cast<int64_t>(std::ceil(to / bucketSeconds - 0.5)), count);
        if (first >= end) {
            first = static_cast<int64_t>(std::floor((from + to) / 2 / bucketSeconds));
            end = first + 1;
        }
        first = std::max<int64_t>(first, 0);
        end = std::min(end, count);
        if (first >= end)
            continue;
        int low = INT16_MAX;
        int high = INT16_MIN;
        double squares = 0;
        for (auto i = static_cast<size_t>(first); i < static_cast<size_t>(end); ++i) {
            const Bucket& b = level.At(i);
            low = std::min<int>(low, b.low);
            high = std::max<int>(high, b.high);
            squares += double(b.rms) * b.rms;
        }
        Column& column = out[static_cast<size_t>(c)];
        column.low = float(low) / 32767.0f;
        column.high = float(high) / 32767.0f;
        column.rms = float(std::sqrt(squares / double(end - first)) / 65535.0);
        column.known = true;
    }
}

std::vector<SoundEnvelope::Column> SoundEnvelope::Query(double t0, double t1, int columns) const
{
    std::vector<Column> out;
    Query(t0, t1, columns, out);
    return out;
}

double SoundEnvelope::Start() const
{
    std::lock_guard lock(mutex_);
    return start_;
}

double SoundEnvelope::ReadUpTo() const
{
    std::lock_guard lock(mutex_);
    return start_ + static_cast<double>(levels_[0].count) * kBucketSamples / rate_;
}

float SoundEnvelope::Peak() const
{
    std::lock_guard lock(mutex_);
    return peak_;
}

size_t SoundEnvelope::MemoryBytes() const
{
    std::lock_guard lock(mutex_);
    size_t bytes = sizeof(*this);
    // Chunks are allocated whole, so the last one counts in full however few buckets it holds.
    for (const Level& level : levels_)
        bytes += level.chunks.capacity() * sizeof(level.chunks[0]) + level.chunks.size() * kChunk * sizeof(Bucket);
    return bytes;
}

}  // namespace cuemender
