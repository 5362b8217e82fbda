// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces under the suggestion: reading the timed lines, placing speech on frames, finding
// onsets, and feeding the detector blocks as an audio source delivers them.

#include "speech/speech_frames.h"
#include "speech/timed_lines.h"
#include "speech/voice_activity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cuemender {
namespace {

// '#' speech, '.' silence, one character per 10 ms.
SpeechTrack Track(const std::string& pattern)
{
    SpeechTrack track;
    for (char c : pattern)
        track.voiced.push_back(c == '#' ? 1 : 0);
    return track;
}

TEST(TimedLines, TakesSubtitleLinesOnly)
{
    const std::vector<std::string> lines = {
        "{1}{1}23.976",    "{10}{20}Hello",      "no frames here", "{30}{25}ends before it starts",
        "{40}{}empty end", "{$10}{60}hex start", "{70}{80}",       "{1}{1}not the first line",
    };
    const std::vector<TimedLine> timed = TimedLines(lines);
    ASSERT_EQ(timed.size(), 4u);
    EXPECT_EQ(timed[0].index, 1);
    EXPECT_EQ(timed[0].start, 10);
    EXPECT_EQ(timed[0].end, 20);
    EXPECT_EQ(timed[1].index, 5);
    EXPECT_EQ(timed[1].start, 0x10);
    EXPECT_EQ(timed[2].index, 6);
    EXPECT_EQ(timed[3].index, 7);
}

TEST(SpeechOnsets, BridgesPausesAndDropsBursts)
{
    struct Case {
        const char* pattern;
        std::vector<double> times;
        std::vector<double> silences;
    };
    const Case cases[] = {
        {"", {}, {}},
        {".....###############", {0.05}, {0.05}},
        // A 20 ms pause inside a word is bridged; a 30 ms click is no speech.
        {"###############..#####..........###............##############", {0.0, 0.47}, {0.0, 0.25}},
        {"##############################.........................###############", {0.0, 0.55}, {0.0, 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::vector<SpeechOnset> onsets = SpeechOnsets(Track(c.pattern), 0.1, 0.12);
        ASSERT_EQ(onsets.size(), c.times.size());
        for (size_t i = 0; i < onsets.size(); ++i) {
            EXPECT_NEAR(onsets[i].time, c.times[i], 1e-9);
            EXPECT_NEAR(onsets[i].silenceBefore, c.silences[i], 1e-9);
        }
    }
}

TEST(SpeechPerFrame, FlagsFramesThatAreMostlySpeech)
{
    // 25 fps: a frame is four flags. Speech from 0.50 s covers half of frame 12 [0.48, 0.52).
    const std::string pattern = std::string(50, '.') + std::string(30, '#') + std::string(21, '.');
    std::vector<double> times;
    for (int v = 0; v < 26; ++v)
        times.push_back(v / 25.0);
    const std::vector<uint8_t> frames = SpeechPerFrame(Track(pattern), times);
    ASSERT_EQ(frames.size(), times.size());
    for (size_t v = 0; v < frames.size(); ++v)
        EXPECT_EQ(frames[v], v >= 12 && v <= 19 ? 1 : 0) << "frame " << v;
    EXPECT_EQ(FrameAtTime(times, 0.5), 12);
    EXPECT_EQ(FrameAtTime(times, -1), 0);
    EXPECT_EQ(FrameAtTime(times, 99), 25);
}

struct Block {
    double start = 0;
    std::vector<float> samples;
};

// Blocks of silence as an audio source gives them, with a hole and an overlap.
struct Source {
    std::vector<Block> blocks;
    size_t next = 0;

    bool Read(Block& block)
    {
        if (next == blocks.size())
            return false;
        block = blocks[next++];
        return true;
    }
};

TEST(VoiceActivityDetector, KeepsTheTimeOfEveryBlock)
{
    Source source;
    source.blocks = {{0.0, std::vector<float>(8000)},    // 0 - 0.5 s
                     {1.0, std::vector<float>(8000)},    // a hole of 0.5 s before it
                     {1.25, std::vector<float>(8000)},   // overlaps the block before
                     {1.75, std::vector<float>(1000)}};  // ends at 1.8125: the last 2.5 ms get no flag
    std::vector<double> progress;
    const SpeechTrack track = DetectSpeech<Block>(source, [&](double seconds) {
        progress.push_back(seconds);
        return true;
    });
    EXPECT_EQ(track.voiced.size(), 181u);
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.5, 1.75, 1.8125}));
    EXPECT_TRUE(SpeechOnsets(track).empty());

    source.next = 0;
    int calls = 0;
    const SpeechTrack cancelled = DetectSpeech<Block>(source, [&](double) { return ++calls < 2; });
    EXPECT_TRUE(cancelled.voiced.empty());
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace cuemender
