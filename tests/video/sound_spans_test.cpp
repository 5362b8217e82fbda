// SPDX-License-Identifier: GPL-3.0-or-later
// The subtitle lines as spans on the strip: which lines count, the spans in a window of frames
// (against a plain scan of every line), and the spans following a conversion and its undo.
#include "video/sound_spans.h"

#include "resync/frame_map.h"
#include "subtitle/microdvd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace cuemender {
namespace {

SoundSpans Build(const std::vector<std::string>& lines)
{
    return SoundSpans::Build(static_cast<int32_t>(lines.size()), [&](int32_t i) { return std::string_view(lines[i]); });
}

// Every span reaching into first..last, by start then line: what Within must give.
std::vector<LineSpan> Scan(const std::vector<LineSpan>& all, int32_t first, int32_t last)
{
    std::vector<LineSpan> out;
    for (const LineSpan& s : all)
        if (s.start <= last && s.end >= first)
            out.push_back(s);
    return out;
}

TEST(SoundSpans, UnreadableLinesAndTheFrameRateLineAreLeftOut)
{
    const std::vector<std::string> lines = {
        "{1}{1}25.000",           // the frame-rate line
        "{100}{150}Hello",        // 1
        "",                       //
        "{abc}{200}Not a frame",  //
        "{300}{250}Ends before it starts",
        "{200}{260}Out of order",  // 5
        "{0x10}{$20}Hexadecimal",  // 6
        "{400}{400}One frame",     // 7
        "{1}{1}25.000",            // not on the first line: a line of one frame
        "{500",                    // no closing brace
    };
    const SoundSpans spans = Build(lines);
    const std::vector<LineSpan> expected = {
        {1, 1, 8, 0}, {16, 32, 6, 1}, {100, 150, 1, 2}, {200, 260, 5, 3}, {400, 400, 7, 4}};
    EXPECT_EQ(spans.Within(-1000, 1000), expected);
    EXPECT_EQ(spans.Size(), expected.size());
    EXPECT_TRUE(spans.Within(151, 199).empty());
    EXPECT_EQ(spans.Within(150, 150), std::vector<LineSpan>({expected[2]}));
    EXPECT_EQ(spans.Within(400, 400), std::vector<LineSpan>({expected[4]}));
    EXPECT_TRUE(spans.Within(10, 5).empty());
}

TEST(SoundSpans, AWindowGetsEveryLineReachingIntoIt)
{
    struct Case {
        std::string name;
        bool wholeFilm;  // a line from the first frame to the last
        int maxLength;   // frames a line may last
    };
    for (const Case& c : {Case{"short lines", false, 80}, Case{"long and short lines", false, 5000},
                          Case{"a line over the whole film", true, 80}}) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> gap(0, 60);
        std::uniform_int_distribution<int> length(0, c.maxLength);
        std::vector<std::string> lines;
        if (c.wholeFilm)
            lines.push_back("{0}{999999}Caption");
        for (int i = 0, start = 0; i < 20000; ++i) {
            start += gap(random);
            lines.push_back(JoinSubtitleLine(start, start + length(random), "Line " + std::to_string(i)));
        }
        const SoundSpans spans = Build(lines);
        const std::vector<LineSpan> all = spans.Within(INT32_MIN, INT32_MAX);
        ASSERT_EQ(all.size(), lines.size());
        std::uniform_int_distribution<int> frame(-100, 650000);
        std::uniform_int_distribution<int> width(0, 3000);
        for (int k = 0; k < 300; ++k) {
            const int32_t first = frame(random);
            const int32_t last = first + width(random);
            ASSERT_EQ(spans.Within(first, last), Scan(all, first, last)) << first << ".." << last;
        }
    }
}

// Re-times every line through the frame map, as a conversion does.
std::vector<std::string> Converted(const std::vector<std::string>& lines, const FrameMap& map)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        const SubtitleLineParts parts = SplitSubtitleLine(line);
        out.push_back(JoinSubtitleLine(MapFrame(map, ParseFrameNumber(parts.start)),
                                       MapFrame(map, ParseFrameNumber(parts.end)), parts.rest));
    }
    return out;
}

TEST(SoundSpans, SpansFollowAConversionAndItsUndo)
{
    const std::vector<std::string> before = {"{100}{150}One", "{175}{220}Two", "{1000}{1100}Three"};
    const FrameMap map = MakeFrameMap(250, 2750, 100, 1000);  // shifted and stretched
    const std::vector<std::string> after = Converted(before, map);

    const std::vector<LineSpan> original = Build(before).Within(0, 100000);
    ASSERT_EQ(original.size(), 3u);
    EXPECT_EQ(original[1], (LineSpan{175, 220, 1, 1}));

    const std::vector<LineSpan> converted = Build(after).Within(0, 100000);
    ASSERT_EQ(converted.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(converted[i].start, MapFrame(map, original[i].start));
        EXPECT_EQ(converted[i].end, MapFrame(map, original[i].end));
        EXPECT_EQ(converted[i].line, original[i].line);
    }
    // The window around the first point shows the line that was at frame 100 before.
    EXPECT_TRUE(Build(after).Within(200, 260).size() == 1 && Build(after).Within(200, 260)[0].line == 0);
    EXPECT_TRUE(Build(before).Within(200, 260).size() == 1 && Build(before).Within(200, 260)[0].line == 1);

    // Undo gives the old lines back, and with them the old spans; redo the new ones.
    EXPECT_EQ(Build(before).Within(0, 100000), original);
    EXPECT_EQ(Build(after).Within(0, 100000), converted);
}

}  // namespace
}  // namespace cuemender
