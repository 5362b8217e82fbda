// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture shows of a subtitle: rows and styles from the MicroDVD codes, the lines on
// screen at a frame, and the counter's time code.
#include "video/microdvd_codes.h"
#include "video/overlay_layout.h"
#include "video/subtitle_index.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace cuemender {
namespace {

// A style from its letters ("ibus") and a colour.
RowStyle Style(std::string_view letters, std::optional<uint32_t> colour = std::nullopt)
{
    RowStyle style;
    style.italic = letters.find('i') != std::string_view::npos;
    style.bold = letters.find('b') != std::string_view::npos;
    style.underline = letters.find('u') != std::string_view::npos;
    style.strikeout = letters.find('s') != std::string_view::npos;
    style.colour = colour;
    return style;
}

TEST(StyledRows, CodesStyleTheirRowsAndAreNeverShown)
{
    struct Case {
        std::string text;
        std::vector<StyledRow> rows;
    };
    const Case cases[] = {
        {"Plain", {{"Plain", {}}}},
        {"One|Two", {{"One", {}}, {"Two", {}}}},
        {"One|{y:i}Two", {{"One", {}}, {"Two", Style("i")}}},
        {"{y:i}One|Two", {{"One", Style("i")}, {"Two", {}}}},
        {"{Y:i}One|Two", {{"One", Style("i")}, {"Two", Style("i")}}},
        {"One|{Y:b}Two", {{"One", Style("b")}, {"Two", Style("b")}}},  // every row of the line
        {"{y:bi}{y:u}A|{y:s}B", {{"A", Style("ibu")}, {"B", Style("s")}}},
        {"{y:b,i}A", {{"A", Style("ib")}}},
        {"{c:$0000FF}Red", {{"Red", Style("", 0xFF0000)}}},
        {"{c:$FF0000}Blue|Plain", {{"Blue", Style("", 0x0000FF)}, {"Plain", {}}}},
        {"{C:$00FF00}A|{c:$0000FF}B", {{"A", Style("", 0x00FF00)}, {"B", Style("", 0xFF0000)}}},
        {"{c:$zz}Bad colour", {{"Bad colour", {}}}},
        {"{f:DeJaVuSans}{s:20}{P:1}Hidden codes", {{"Hidden codes", {}}}},
        {"Mid {y:i}row code", {{"Mid row code", {}}}},
        {"{y:i} Spaced | Out ", {{"Spaced", Style("i")}, {"Out", {}}}},
        {"{not a code}", {{"{not a code}", {}}}},
        {"{y:i", {{"{y:i", {}}}},
        {"a {", {{"a {", {}}}},
        {"{y:i}", {{"", Style("i")}}},
        {"a{{y:i}y:i}b", {{"ab", {}}}},  // a code that only closes up once an inner one is gone
        {"A||B", {{"A", {}}, {"", {}}, {"B", {}}}},
        {"", {{"", {}}}},
        {"\xC3\xA9t\xC3\xA9|\xE9t\xE9", {{"\xC3\xA9t\xC3\xA9", {}}, {"\xE9t\xE9", {}}}},  // bytes stay as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStyledRows(c.text), c.rows) << c.text;
}

std::vector<int32_t> BruteForce(const std::vector<std::array<int32_t, 2>>& frames, int32_t frame)
{
    std::vector<int32_t> lines;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i][0] <= frame && frame <= frames[i][1])
            lines.push_back(static_cast<int32_t>(i));
    return lines;
}

SubtitleIndex IndexOf(const std::vector<std::string>& lines)
{
    return SubtitleIndex::Build(static_cast<int32_t>(lines.size()),
                                [&](int32_t i) { return std::string_view(lines[i]); });
}

TEST(SubtitleIndex, FindsTheLinesOfAFrameInFileOrder)
{
    const std::vector<std::string> lines = {
        "{1}{1}25",  // the frame-rate line: no subtitle
        "{10}{20}A",
        "{15}{30}B",  // overlaps A
        "{broken",    // cannot be split
        "{12}{x}C",   // its end is no number
        "{40}{35}D",  // ends before it starts
        "",
        "{5}{100}E",   // out of order and long
        "{$28}{41}F",  // hexadecimal start, as the conversion reads it
        "{20}{20}G",
    };
    const SubtitleIndex index = IndexOf(lines);
    struct Case {
        int32_t frame;
        std::vector<int32_t> lines;
    };
    const Case cases[] = {
        {0, {}},      {1, {}},      {4, {}},         {5, {7}},
        {9, {7}},     {10, {1, 7}}, {15, {1, 2, 7}}, {20, {1, 2, 7, 9}},
        {21, {2, 7}}, {30, {2, 7}}, {31, {7}},       {37, {7}},
        {40, {7, 8}}, {100, {7}},   {101, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.LinesAt(c.frame), c.lines) << "frame " << c.frame;
    EXPECT_EQ(index.Size(), 5u);
}

TEST(SubtitleIndex, AgreesWithAFullScanOnRandomSubtitles)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::array<int32_t, 2>> frames;
        std::vector<std::string> lines;
        const int count = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            const int32_t start = static_cast<int32_t>(random() % 1000);
            // Short lines; in some rounds long ones too, and now and then one lasting nearly throughout.
            const int32_t length = random() % 100 == 0 && round % 3 == 0
                                       ? 1300 - start
                                       : static_cast<int32_t>(random() % (round % 2 ? 300 : 20));
            frames.push_back({start, start + length});
            lines.push_back("{" + std::to_string(start) + "}{" + std::to_string(start + length) + "}x");
        }
        const SubtitleIndex index = IndexOf(lines);
        for (int32_t frame = -1; frame <= 1400; ++frame)
            ASSERT_EQ(index.LinesAt(frame), BruteForce(frames, frame)) << "round " << round << " frame " << frame;
    }
}

TEST(CounterText, PositionLengthAndTimeCode)
{
    const std::pair<double, const char*> times[] = {
        {0.0, "0:00:00.000"},           {51.468, "0:00:51.468"}, {59.9996, "0:01:00.000"}, {3600.0, "1:00:00.000"},
        {36000 + 61.5, "10:01:01.500"}, {-0.04, "-0:00:00.040"}, {-0.0001, "0:00:00.000"},
    };
    for (auto [seconds, text] : times)
        EXPECT_EQ(FormatTimeCode(seconds), text) << seconds;
    EXPECT_EQ(CounterText(1234, 143998, 51.468), "1234 / 143998  0:00:51.468");
}

}  // namespace
}  // namespace cuemender
