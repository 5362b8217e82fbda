// SPDX-License-Identifier: GPL-3.0-or-later
// The sound's envelope: what a column shows at every zoom, gaps and overlaps between blocks, a
// reader beside the writer, and a read stopped half-way.
#include "video/sound_envelope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace cuemender {
namespace {

// Builds sound whose amplitude is known at every moment, puts it into a SoundEnvelope and compares
// the columns from Query with values worked out by hand. Steps makes the samples and Feed cuts
// them into timed blocks; the gap and memory tests call Append directly, and the last test reads
// through EnvelopeFeed, with CountedSource in place of a decoder. Neither the envelope nor Append
// is told a sample rate, so this constant has to match the one the envelope counts with.
constexpr int kRate = 16000;

// A square wave whose amplitude changes every second: 0.1, 0.2, ... 0.9, 0.1, ...
float Amplitude(int second)
{
    // Neighbouring seconds always differ (second 8 gives 0.9, second 9 is back at 0.1), so a
    // column shifted by a second shows up.
    return 0.1f * float(1 + second % 9);
}

std::vector<float> Steps(int seconds)
{
    std::vector<float> samples(static_cast<size_t>(seconds) * kRate);
    // The sign flips every 20 samples (1.25 ms), so any 40 samples in a row hold both extremes. In
    // a square wave the rms equals the amplitude, which lets one number check high, low and rms.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = Amplitude(static_cast<int>(i / kRate)) * ((i / 20) % 2 ? 1.0f : -1.0f);
    return samples;
}

// Feeds `samples` from `start` on in blocks of uneven sizes, as a decoder gives them.
void Feed(SoundEnvelope& envelope, double start, const std::vector<float>& samples)
{
    const size_t sizes[] = {1024, 1152, 333, 4096, 17};
    for (size_t at = 0, k = 0; at < samples.size(); ++k) {
        const size_t n = std::min(sizes[k % 5], samples.size() - at);
        // Each start is worked out from the sample index rather than summed block by block, so
        // rounding cannot build up into false gaps or overlaps.
        envelope.Append(start + double(at) / kRate, std::span<const float>(samples.data() + at, n));
        at += n;
    }
}

TEST(SoundEnvelope, AColumnShowsTheSoundUnderItAtEveryZoom)
{
    constexpr double kStart = 2.5;  // the sound's clock need not begin at 0
    constexpr int kSeconds = 300;
    SoundEnvelope envelope;
    Feed(envelope, kStart, Steps(kSeconds));
    EXPECT_DOUBLE_EQ(envelope.Start(), kStart);
    EXPECT_NEAR(envelope.ReadUpTo(), kStart + kSeconds, 0.005);
    EXPECT_NEAR(envelope.Peak(), 0.9, 1e-3);

    struct Case {
        double from;  // seconds after the sound's start
        double span;
        int columns;
    };
    // From about 1 ms a column up to 100 s a column, so that both the finest and the coarsest
    // levels answer.
    for (const Case& c : {Case{10.3, 2, 1920}, Case{40, 10, 1920}, Case{100, 120, 1920}, Case{0, 120, 300},
                          Case{5, 280, 35}, Case{0, 300, 3}}) {
        SCOPED_TRACE(std::to_string(c.span) + " s over " + std::to_string(c.columns));
        const double t0 = kStart + c.from;
        const auto columns = envelope.Query(t0, t0 + c.span, c.columns);
        ASSERT_EQ(columns.size(), size_t(c.columns));
        const double width = c.span / c.columns;
        int checked = 0;
        for (int i = 0; i < c.columns; ++i) {
            const double a = c.from + i * width;
            const double b = a + width;
            // Columns within one second (a quarter column or the finest bucket away from its
            // ends) show its amplitude.
            const double margin = std::max(width / 4, 0.005);
            // With 0.4 s columns the margin is 0.1 s: a column over 0.4 .. 0.8 s is checked, while
            // one over 0.8 .. 1.2 s mixes two amplitudes and is skipped.
            if (std::floor(a - margin) != std::floor(b + margin) || a - margin < 0)
                continue;
            const float amplitude = Amplitude(static_cast<int>(std::floor(a)));
            const SoundEnvelope::Column& col = columns[size_t(i)];
            ASSERT_TRUE(col.known) << i;
            EXPECT_NEAR(col.high, amplitude, 1e-3) << i;
            EXPECT_NEAR(col.low, -amplitude, 1e-3) << i;
            EXPECT_NEAR(col.rms, amplitude, 2e-3) << i;
            ++checked;
        }
        // Guards against a loop that skips everything. Columns of 8 s and 100 s never fit within
        // one second, so for them only the number of columns is tested.
        if (c.span / c.columns < 0.5) {
            EXPECT_GT(checked, c.columns / 4);
        }
    }

    // A column straddling two seconds shows the louder one.
    const auto straddle = envelope.Query(kStart + 1.5, kStart + 2.5, 1);
    EXPECT_NEAR(straddle[0].high, Amplitude(2), 1e-3);
}

TEST(SoundEnvelope, NothingIsKnownBeforeTheStartOrPastWhatWasRead)
{
    SoundEnvelope envelope;
    EXPECT_FALSE(envelope.Query(0, 10, 10)[0].known);
    Feed(envelope, 5, Steps(3));
    const auto columns = envelope.Query(0, 10, 10);  // a column a second
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(columns[size_t(i)].known, i >= 5 && i < 8) << i;
}

TEST(SoundEnvelope, AGapIsSilenceAndAnOverlapKeepsWhatCameFirst)
{
    SoundEnvelope envelope;
    const std::vector<float> half(kRate, 0.5f);
    const std::vector<float> loud(kRate, 0.9f);
    envelope.Append(0, half);    // 0 .. 1 s
    envelope.Append(2, half);    // 2 .. 3 s, after a gap
    // Only the samples from 3.0 s on may count: 2.6 .. 2.9 s stays at 0.5 and 3.1 .. 3.4 s shows
    // 0.9. The gap at 1 .. 2 s must be known and zero, not unknown.
    envelope.Append(2.5, loud);  // 2.5 .. 3.5 s, its first half already read
    struct Case {
        double from, to;
        float high;
    };
    for (const Case& c :
         {Case{0.1, 0.9, 0.5f}, Case{1.1, 1.9, 0}, Case{2.1, 2.4, 0.5f}, Case{2.6, 2.9, 0.5f}, Case{3.1, 3.4, 0.9f}}) {
        const SoundEnvelope::Column column = envelope.Query(c.from, c.to, 1)[0];
        ASSERT_TRUE(column.known) << c.from;
        EXPECT_NEAR(column.high, c.high, 1e-3) << c.from;
    }
    EXPECT_NEAR(envelope.ReadUpTo(), 3.5, 0.005);
}

TEST(SoundEnvelope, AnHourTakesLessThanTenMegabytes)
{
    SoundEnvelope envelope;
    const std::vector<float> minute(60 * kRate, 0.25f);
    // Twenty minutes stand for a third of the hour, hence the limit divided by 3 below.
    for (int m = 0; m < 20; ++m)
        envelope.Append(m * 60.0, minute);
    EXPECT_LT(envelope.MemoryBytes(), 10u * 1024 * 1024 / 3);
    EXPECT_GT(envelope.MemoryBytes(), 1u * 1024 * 1024);  // the figure counts the buckets
}

TEST(SoundEnvelope, AReaderSeesAGrowingEnvelopeWhileTheSoundIsAppended)
{
    SoundEnvelope envelope;
    const std::vector<float> samples = Steps(60);
    std::atomic<bool> done = false;
    std::thread writer([&] {
        Feed(envelope, 0, samples);
        // Marked before `done` is set, so the reader's loop ends only after the envelope is
        // complete.
        envelope.MarkComplete();
        done = true;
    });
    double seen = 0;
    std::vector<SoundEnvelope::Column> columns;
    while (!done) {
        const double upTo = envelope.ReadUpTo();
        // What was read may only grow; a reader must never see the end move back.
        ASSERT_GE(upTo, seen);
        seen = upTo;
        envelope.Query(0, 60, 600, columns);
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].known) {
                // The loudest step is 0.9, so a higher value would mean a column read while it was
                // half written.
                ASSERT_LE(columns[i].high, 0.901f);
            }
        }
    }
    writer.join();
    EXPECT_TRUE(envelope.Complete());
    EXPECT_NEAR(envelope.ReadUpTo(), 60, 0.005);
}

struct Block {
    double start = 0;
    std::vector<float> samples;
};

// Gives `blocks` blocks of 0.1 s each, end to end, then returns false and leaves the block as it
// was.
struct CountedSource {
    int blocks;
    int given = 0;
    bool Read(Block& block)
    {
        if (given == blocks)
            return false;
        block.start = given * 0.1;
        block.samples.assign(kRate / 10, 0.3f);
        ++given;
        return true;
    }
};

TEST(SoundEnvelope, AFeedStoppedEarlyLeavesWhatWasReadUsable)
{
    SoundEnvelope envelope;
    CountedSource source{50};
    EnvelopeFeed feed(source, envelope);
    Block block;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(feed.Read(block));
    EXPECT_EQ(block.samples.size(), size_t(kRate / 10));  // the blocks pass through unchanged
    EXPECT_FALSE(envelope.Complete());
    EXPECT_NEAR(envelope.ReadUpTo(), 2.0, 0.005);
    const auto columns = envelope.Query(0, 4, 4);
    EXPECT_TRUE(columns[1].known);
    EXPECT_NEAR(columns[1].high, 0.3, 1e-3);
    EXPECT_FALSE(columns[2].known);

    // Stopping after 20 blocks did not complete the envelope; the feed does that when the source
    // returns false, here after the remaining 30 blocks.
    while (feed.Read(block)) {
    }
    EXPECT_TRUE(envelope.Complete());
    EXPECT_NEAR(envelope.ReadUpTo(), 5.0, 0.005);
}

}  // namespace
}  // namespace cuemender
