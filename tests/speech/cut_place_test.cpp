// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a cut between two maps, frame by frame, on speech laid out by hand: lines of 2 s every
// 4 s, the video at 25 fps, the subtitle at 25 fps too.
#include "speech/cut_place.h"

#include <gtest/gtest.h>

#include <vector>

namespace cuemender {
namespace {

constexpr double kRate = 25;

TimeMap MapAt(double offsetSeconds)
{
    TimeMap map;
    map.rate = kRate;
    map.fit.scale = 1;
    map.fit.offset = offsetSeconds * kRate;
    return map;
}

// Lines every 4 s from 0 to `until` seconds of the subtitle, 2 s long, with an irregular pause
// now and then so that no move of whole periods fits again.
std::vector<TimedLine> Lines(double until)
{
    std::vector<TimedLine> lines;
    double at = 1;
    for (int32_t i = 0; at < until; ++i) {
        lines.push_back({i, static_cast<int32_t>(at * kRate), static_cast<int32_t>((at + 2) * kRate)});
        at += i % 3 == 2 ? 5.5 : 4;
    }
    return lines;
}

// The video's speech: the lines of `map` before `cut`, those of `afterMap` from `cut + added` on,
// and nothing in between.
std::vector<float> Speech(const std::vector<TimedLine>& lines, const TimeMap& map, const TimeMap& afterMap, double cut,
                          double added, double length)
{
    std::vector<float> frames(static_cast<size_t>(length * kRate), 0.0f);
    auto lay = [&](const TimeMap& m, double from, double to) {
        for (const TimedLine& line : lines)
            for (double t = m.Time(line.start); t < m.Time(line.end); t += 1 / kRate)
                if (t >= from && t < to && t < length)
                    frames[static_cast<size_t>(t * kRate)] = 1.0f;
    };
    lay(map, 0, cut);
    lay(afterMap, cut + added, length);
    return frames;
}

TEST(CutPlace, FindsTheCutOrTheStretchItMayLieIn)
{
    struct Case {
        const char* name;
        double move;    // seconds the second map lies after the first
        double cut;     // video time of the cut
        double added;   // seconds of video that follow neither map
        double widest;  // the stretch the cut may lie in, as far as the speech tells
    };
    const Case cases[] = {
        {"30 s missing, in a pause", -30, 100.5, 0, 3.5},
        {"30 s missing, in a line", -30, 98.5, 0, 1.5},
        {"20 s added, in a pause", 20, 100.5, 20, 3.5},
        // The added stretch is silent here, as the pause after the line the cut ends would be.
        {"20 s added, in a line", 20, 98.5, 20, 2.5},
    };
    const std::vector<TimedLine> lines = Lines(280);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeMap before = MapAt(0);
        const TimeMap after = MapAt(c.move);
        const std::vector<float> speech = Speech(lines, before, after, c.cut, c.added, 240);
        const CutPlace place = PlaceCut(lines, speech, before, after, c.cut - 15, c.cut + 15);
        EXPECT_LE(place.from, c.cut + 0.05);
        EXPECT_GE(place.to, c.cut - 0.05);
        EXPECT_LE(place.to - place.from, c.widest);
    }
}

TEST(CutPlace, WithOneMapIsWhereTheSpeechStopsFollowingIt)
{
    const std::vector<TimedLine> lines = Lines(280);
    const TimeMap before = MapAt(0);
    // After the cut, speech that follows no line at all: a long run of it.
    std::vector<float> speech = Speech(lines, before, before, 100.5, 1000, 240);
    for (size_t f = static_cast<size_t>(101.5 * kRate); f < speech.size(); ++f)
        speech[f] = 1.0f;
    const CutPlace place = PlaceCut(lines, speech, before, std::nullopt, 90, 115);
    EXPECT_GE(place.from, 99.4);
    EXPECT_LE(place.to, 101.6);
}

}  // namespace
}  // namespace cuemender
