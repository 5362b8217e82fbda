// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip reading and re-timing on the forms files come in: every byte but the time fields stays.
#include "common/error.h"
#include "resync/subrip_retiming.h"
#include "resync/time_map.h"
#include "subtitle/format_conversion.h"
#include "subtitle/subrip.h"
#include "subtitle/subtitle_format.h"

#include "output_format_cases.h"

#include <gtest/gtest.h>

#include <regex>

using namespace cuemender;

namespace {

// The bytes with every time field replaced by "T": what re-timing must leave alone. Written
// without the reader, so that it checks the reader too.
std::string WithoutTimes(const std::string& bytes)
{
    // Each field may have any number of digits and the fraction may follow a comma or a point, so
    // 0:00:01.5 and 00:00:02.500 both become T and compare equal.
    static const std::regex time(R"(\d+:\d+:\d+[,.]\d+)");
    return std::regex_replace(bytes, time, "T");
}

// Re-times the bytes of a whole file. The points come target first: frame S1 of the text goes to
// frame W1 and S2 to W2, and frames between and beyond them follow the same straight line. 125,
// 1025, 100, 1000 therefore moves every frame 25 later. Without a timing argument the default of
// 25 frames a second applies.
std::vector<std::string> Retimed(const std::string& bytes, int32_t W1, int32_t W2, int32_t S1, int32_t S2,
                                 const FrameTiming& timing = FrameTiming())
{
    return RetimeSubRipLines(SplitKeepingLineEnds(bytes), MakeRealFrameMap(W1, W2, S1, S2), timing);
}

struct Form {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string bytes;
    // A time between two frames shows as the later one: 4.5 s is frame 112.5 and shows as 113,
    // 2.250 s is frame 56.25 and shows as 57. The rows of a cue are joined with '|'.
    std::vector<std::string> viewAt25;  // the lines shown without a video
    // Re-timed fields come out in full width, even where 0:00:01.5 went in, but each keeps its own
    // separator, comma or point.
    std::string shiftedBySecond;        // after a map one second (25 frames) later
};

// The time lines decide what is text. A number directly above a time line belongs to the cue that
// starts there, even with no blank line before it. A blank line inside the text is a row of its
// own (one|two||three), while blank lines at a cue's end are not shown. A byte-order mark inside a
// line ends the text before it, so "A", mark, "1" is the row A followed by the next cue's number.
// Cues stay in file order, even when they overlap or run backwards.
const Form kForms[] = {
    {"crlf",
     "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,500\r\nWorld\r\n\r\n",
     {"{25}{50}Hello", "{75}{113}World"},
     "1\r\n00:00:02,000 --> 00:00:03,000\r\nHello\r\n\r\n2\r\n00:00:04,000 --> 00:00:05,500\r\nWorld\r\n\r\n"},
    {"lf",
     "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n",
     {"{25}{50}Hello", "{75}{100}World"},
     "1\n00:00:02,000 --> 00:00:03,000\nHello\n\n2\n00:00:04,000 --> 00:00:05,000\nWorld\n"},
    {"bom",
     "\xEF\xBB\xBF"
     "1\r\n00:00:01,000 --> 00:00:02,000\r\nCaf\xC3\xA9\r\n",
     {"{25}{50}Caf\xC3\xA9"},
     "\xEF\xBB\xBF"
     "1\r\n00:00:02,000 --> 00:00:03,000\r\nCaf\xC3\xA9\r\n"},
    {"no_final_line_end",
     "1\n00:00:01,000 --> 00:00:02,000\nLast words",
     {"{25}{50}Last words"},
     "1\n00:00:02,000 --> 00:00:03,000\nLast words"},
    {"styling_tags",
     "1\n00:00:01,000 --> 00:00:02,000 X1:100 X2:200 Y1:10 Y2:20\n<i>Lean</i> <font color=\"#ff0000\">red</font>\n{\\an8}top\n\n",
     {"{25}{50}<i>Lean</i> <font color=\"#ff0000\">red</font>|{\\an8}top"},
     "1\n00:00:02,000 --> 00:00:03,000 X1:100 X2:200 Y1:10 Y2:20\n<i>Lean</i> <font color=\"#ff0000\">red</font>\n{\\an8}top\n\n"},
    {"multi_line_and_blank_inside",
     "1\n00:00:01,000 --> 00:00:02,000\none\ntwo\n\nthree\n\n\n2\n00:00:05,000 --> 00:00:06,000\nfour\n",
     {"{25}{50}one|two||three", "{125}{150}four"},
     "1\n00:00:02,000 --> 00:00:03,000\none\ntwo\n\nthree\n\n\n2\n00:00:06,000 --> 00:00:07,000\nfour\n"},
    {"point_separator_and_odd_widths",
     "1\n0:00:01.5 --> 00:00:02.250  \nDots\n",
     {"{38}{57}Dots"},
     "1\n00:00:02.500 --> 00:00:03.250  \nDots\n"},
    {"numbering_gaps_and_no_blank_between",
     "7\n00:00:01,000 --> 00:00:02,000\nA\n12\n00:00:03,000 --> 00:00:04,000\nB\n\n00:00:05,000-->00:00:06,000\nC\n",
     {"{25}{50}A", "{75}{100}B", "{125}{150}C"},
     "7\n00:00:02,000 --> 00:00:03,000\nA\n12\n00:00:04,000 --> 00:00:05,000\nB\n\n00:00:06,000-->00:00:07,000\nC\n"},
    {"overlapping_and_unordered_kept",
     "1\r\n00:00:05,000 --> 00:00:07,000\r\nlater\r\n\r\n2\r\n00:00:01,000 --> 00:00:06,000\r\nearlier\r\n\r\n",
     {"{125}{175}later", "{25}{150}earlier"},
     "1\r\n00:00:06,000 --> 00:00:08,000\r\nlater\r\n\r\n2\r\n00:00:02,000 --> 00:00:07,000\r\nearlier\r\n\r\n"},
    {"lone_cr",
     "1\r00:00:01,000 --> 00:00:02,000\rMac\r\r",
     {"{25}{50}Mac"},
     "1\r00:00:02,000 --> 00:00:03,000\rMac\r\r"},
    // Two files joined with `cat`: the second one's byte-order mark starts its first line.
    {"joined_second_mark_at_line_start",
     "\xEF\xBB\xBF"
     "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n"
     "\xEF\xBB\xBF"
     "1\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n",
     {"{25}{50}A", "{75}{100}B"},
     "\xEF\xBB\xBF"
     "1\r\n00:00:02,000 --> 00:00:03,000\r\nA\r\n"
     "\xEF\xBB\xBF"
     "1\r\n00:00:04,000 --> 00:00:05,000\r\nB\r\n"},
    // The first file had no final line end: the mark is inside its last text line.
    {"joined_second_mark_inside_a_line",
     "1\n00:00:01,000 --> 00:00:02,000\nA"
     "\xEF\xBB\xBF"
     "1\n00:00:03,000 --> 00:00:04,000\nB\n",
     {"{25}{50}A", "{75}{100}B"},
     "1\n00:00:02,000 --> 00:00:03,000\nA"
     "\xEF\xBB\xBF"
     "1\n00:00:04,000 --> 00:00:05,000\nB\n"},
    {"joined_time_line_after_a_mark_inside_a_line",
     "1\n00:00:01,000 --> 00:00:02,000\nA"
     "\xEF\xBB\xBF"
     "00:00:03,000 --> 00:00:04,000\nB\n",
     {"{25}{50}A", "{75}{100}B"},
     "1\n00:00:02,000 --> 00:00:03,000\nA"
     "\xEF\xBB\xBF"
     "00:00:04,000 --> 00:00:05,000\nB\n"},
    {"no_blank_line_and_no_number",
     "1\n00:00:01,000 --> 00:00:02,000\nA\n00:00:03,000 --> 00:00:04,000\nB\n\n3\n00:00:05,000 --> 00:00:06,000\nC\n",
     {"{25}{50}A", "{75}{100}B", "{125}{150}C"},
     "1\n00:00:02,000 --> 00:00:03,000\nA\n00:00:04,000 --> 00:00:05,000\nB\n\n3\n00:00:06,000 --> 00:00:07,000\nC\n"},
};

class SubRipForms : public ::testing::TestWithParam<Form> {};

TEST_P(SubRipForms, ReadShowAndRetimeKeepingEveryOtherByte)
{
    const Form& form = GetParam();
    EXPECT_EQ(DetectSubtitleFormat(form.bytes), SubtitleFormat::SubRip);
    const std::vector<std::string> lines = SplitKeepingLineEnds(form.bytes);
    // Splitting and joining must lose nothing, or the byte comparisons below would blame the
    // re-timing for it.
    EXPECT_EQ(JoinLines(lines), form.bytes);
    EXPECT_EQ(SubRipViewLines(ReadSubRipCues(lines), FrameTiming()), form.viewAt25);

    // A map one second later, and one that changes nothing.
    const std::string shifted = JoinLines(Retimed(form.bytes, 125, 1025, 100, 1000));
    EXPECT_EQ(shifted, form.shiftedBySecond);
    // Compares with the input instead of the table's expected text, so a slip in the table outside
    // the time fields shows up too.
    EXPECT_EQ(WithoutTimes(shifted), WithoutTimes(form.bytes));
    // Starts from the shifted text because its times already have full widths; a field such as
    // 0:00:01.5 could not be expected back unchanged once it is rewritten.
    const std::string same = JoinLines(Retimed(form.shiftedBySecond, 100, 1000, 100, 1000));
    EXPECT_EQ(same, form.shiftedBySecond);
}

INSTANTIATE_TEST_SUITE_P(Forms, SubRipForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubRipTime, ReadsAndWrites)
{
    // The digits after the separator are a decimal fraction of a second, not a count of
    // milliseconds: .4 is 400 ms, ,05 is 50 ms, and a fourth digit is refused. Hours may have
    // three digits, so 100:00:00,000 reads as 360000000 although it lies past
    // kMaxSubRipMilliseconds, which is 359999999; reading does not apply that limit. Spaces around
    // the time are accepted, a sign or a trailing letter is not.
    struct Case {
        const char* text;
        bool ok;
        int64_t ms;
    } const cases[] = {
        {"00:00:00,000", true, 0},
        {"01:02:03,456", true, 3723456},
        {" 1:2:3.4 ", true, 3723400},
        {"99:59:59,999", true, kMaxSubRipMilliseconds},
        {"100:00:00,000", true, 360000000},
        {"00:00:01,05", true, 1050},
        {"00:00:01", false, 0},
        {"00:00:01,0000", false, 0},
        {"00:00:01;000", false, 0},
        {"-00:00:01,000", false, 0},
        {"00:000:01,000", false, 0},
        {"", false, 0},
        {"00:00:01,000x", false, 0},
    };
    for (const Case& c : cases) {
        // No accepted time equals -1, so a parser that reports success without setting the result
        // fails the comparison. After a refusal the value is not looked at.
        int64_t ms = -1;
        EXPECT_EQ(ParseSubRipTime(c.text, ms), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
    // The separator is a comma unless another is given. Padding matters in the fraction: 7 ms must
    // be written ,007, since ,7 would read back as 700 ms.
    EXPECT_EQ(FormatSubRipTime(3723456), "01:02:03,456");
    EXPECT_EQ(FormatSubRipTime(kMaxSubRipMilliseconds, '.'), "99:59:59.999");
    EXPECT_EQ(FormatSubRipTime(7), "00:00:00,007");
}

TEST(SubRipDetect, ByContentNotByName)
{
    // In these cases SubRip is recognised by a readable time line, with blank lines, a byte-order
    // mark or a number allowed before it. MicroDVD is the answer for the rest, including an empty
    // text and a lone number.
    struct Case {
        std::string bytes;
        SubtitleFormat format;
    } const cases[] = {
        {"{1}{25}MicroDVD\r\n", SubtitleFormat::MicroDvd},
        {"", SubtitleFormat::MicroDvd},
        {"1\n", SubtitleFormat::MicroDvd},
        {"1\nnot a time\n", SubtitleFormat::MicroDvd},
        {"\n\n  \n1\n00:00:01,000 --> 00:00:02,000\nx\n", SubtitleFormat::SubRip},
        {"\xEF\xBB\xBF"
         "00:00:01,000 --> 00:00:02,000\nx\n",
         SubtitleFormat::SubRip},
        {"\xEF\xBB\xBF{1}{1}25\r\n", SubtitleFormat::MicroDvd},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectSubtitleFormat(c.bytes), c.format) << c.bytes;
    EXPECT_STREQ(FormatName(SubtitleFormat::SubRip), "SubRip");
    EXPECT_STREQ(FormatName(SubtitleFormat::MicroDvd), "MicroDVD");
}

TEST(OutputFormat, TheFileKeepsItsFormatUnlessTheUserAsksForAnother)
{
    for (const test::OutputFormatCase& c : test::kOutputFormatCases) {
        // The same request is made with and without a folder in front of the name, and both must
        // give the same format.
        EXPECT_EQ(OutputFormat(test::RequestOf(c, std::string("/films/") + c.name)), c.written) << c.what;
        EXPECT_EQ(OutputFormat(test::RequestOf(c, c.name)), c.written) << c.what;
    }
    // The name of a folder says nothing.
    EXPECT_EQ(OutputFormat({"/x.srt/film", SubtitleFormat::MicroDvd, std::nullopt, std::nullopt}),
              SubtitleFormat::MicroDvd);
    // Case does not matter: "microdvd" finds the format that FormatName spells "MicroDVD". A file
    // extension such as "srt" is not a format name and gives no value.
    EXPECT_EQ(FormatNamed("SubRip"), SubtitleFormat::SubRip);
    EXPECT_EQ(FormatNamed("microdvd"), SubtitleFormat::MicroDvd);
    EXPECT_EQ(FormatNamed("srt"), std::nullopt);
    EXPECT_EQ(FormatNamed(""), std::nullopt);
}

TEST(SubRipErrors, NameTheCueAndChangeNothing)
{
    // A cue is named by the number above its time line or, when it has none, by its place in the
    // file, counted from 1.
    struct Case {
        std::string bytes;
        // The points in the order Retimed takes them. 0, 100, 0, 100 leaves times alone, so those
        // rows fail on a time line that cannot be read. 0, 100, 25, 125 moves 25 frames back and
        // takes 0.5 s to -0.5 s; 25, 125, 0, 100 moves 25 frames on and takes 99:59:59,000 to 100
        // hours.
        int32_t W1, W2, S1, S2;
        // Where a text has two bad time lines, as in the first row, the earlier one is reported:
        // cue 5, not cue 6.
        std::string message;
    } const cases[] = {
        {"1\n00:00:01,000 --> 00:00:02,000\na\n\n5\n00:00:03,000 -> 00:00:04,000\nb\n\n6\n00:00:0x,000 --> 1\n", 0, 100,
         0, 100, "Cue 5: '00:00:03,000 -> 00:00:04,000' is not a valid SubRip time line"},
        {"1\n00:00:01,000 --> 00:00:02,000\na\n\n5\n00:00:03,000 --> 00:00:04,000\nb\n\n6\n00:00:0x,000 --> 1\n", 0,
         100, 0, 100, "Cue 6: '00:00:0x,000 --> 1' is not a valid SubRip time line"},
        {"1\n00:00:01,000 --> 00:00:02,000\na\n\n00:00:03 --> 00:00:04,000\nb\n", 0, 100, 0, 100,
         "Cue at place 2: '00:00:03 --> 00:00:04,000' is not a valid SubRip time line"},
        // One second earlier: the first cue would start before 0.
        {"1\n00:00:00,500 --> 00:00:02,000\na\n", 0, 100, 25, 125, "Cue 1: the new time is negative"},
        {"1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n99:59:59,000 --> 99:59:59,999\nb\n", 25, 125, 0, 100,
         "Cue 2: the new time is past 99:59:59,999"},
        // A time line that cannot be read is reported wherever it stands: inside a cue's text,
        // after a second byte-order mark.
        {"1\n00:00:01,000 --> 00:00:02,000\na\n00:00:03 --> 00:00:04,000\nb\n", 0, 100, 0, 100,
         "Cue at place 2: '00:00:03 --> 00:00:04,000' is not a valid SubRip time line"},
        {"1\n00:00:01,000 --> 00:00:02,000\na"
         "\xEF\xBB\xBF"
         "2\n00:00:03,000 -> 00:00:04,000\nb\n",
         0, 100, 0, 100, "Cue 2: '00:00:03,000 -> 00:00:04,000' is not a valid SubRip time line"},
        {"1\n00:00:01,000 --> 00:00:02,000\na\n"
         "\xEF\xBB\xBF"
         "0:00:03,000 --> 0:00:0\nb\n",
         0, 100, 0, 100, "Cue at place 2: '0:00:03,000 --> 0:00:0' is not a valid SubRip time line"},
    };
    for (const Case& c : cases) {
        try {
            // Only the exception matters, so the result is dropped. Without the ADD_FAILURE that
            // follows, a call that returns normally would pass unnoticed.
            Retimed(c.bytes, c.W1, c.W2, c.S1, c.S2);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // Both points lie on frame 7 of the text, so the scale (6 - 5) / (7 - 7) has no value and the
    // call must fail.
    EXPECT_THROW(Retimed("1\n00:00:01,000 --> 00:00:02,000\na\n", 5, 6, 7, 7), Error);
}

TEST(SubRipRetime, GoesThroughTheVideosFrameTimesInterpolatingWithinAFrame)
{
    // A video whose frames last 40 ms up to frame 10, then 80 ms.
    std::vector<double> starts;
    // Frame starts in seconds, 0 to 0.4 for frames 0 to 10.
    for (int i = 0; i <= 10; ++i)
        starts.push_back(i * 0.04);
    // Frame 10's start is in the list already, so this begins one step later: frame 11 at 0.48 s,
    // up to frame 30 at 2 s.
    for (int i = 1; i <= 20; ++i)
        starts.push_back(0.4 + i * 0.08);
    const FrameTiming timing = FrameTiming::FromFrameTimes(starts);
    const RealFrameMap shiftFive = MakeRealFrameMap(5, 105, 0, 100);  // five frames later
    struct Case {
        // Both in milliseconds. How far a time moves depends on the frames it crosses: 0 moves by
        // 200, 360 by 360 and 1000 by 400, so a fixed offset would fail. 1000 ms is (1000 - 400) /
        // 80 = 7.5 frames past frame 10; five frames further is 400 + 12.5 * 80 = 1400 ms.
        int64_t from, to;
    } const cases[] = {
        {0, 200},      // frame 0 -> frame 5
        {20, 220},     // half into frame 0 -> half into frame 5
        {360, 720},    // frame 9 -> frame 14 (0.4 + 4 * 0.08)
        {380, 760},    // half into frame 9 -> half into frame 14
        {1000, 1400},  // frame 17.5 -> 22.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetimeMilliseconds(c.from, shiftFive, timing), c.to) << c.from;
}

TEST(SubRipRetime, ThePointsCuesLandOnTheirFrames)
{
    // 23.976 frames a second: frame 1000 starts at 41708.333 ms, frame 2000 at 83416.667 ms.
    const FrameTiming timing = FrameTiming::Constant(24000.0 / 1001.0);
    // Spreads 978 frames of the text over 1000 target frames, so it scales as well as shifts.
    const RealFrameMap map = MakeRealFrameMap(1000, 2000, 977, 1955);
    const int64_t first = RetimeMilliseconds(timing.Milliseconds(977), map, timing);
    const int64_t last = RetimeMilliseconds(timing.Milliseconds(1955), map, timing);
    // Rounding to whole milliseconds must not push a cue onto a neighbouring frame.
    EXPECT_EQ(timing.FrameAt(first), 1000);
    EXPECT_EQ(timing.FrameAt(last), 2000);
    // A whole number of milliseconds cannot hold a frame start such as 41708.333, hence the
    // tolerance of 1 ms.
    EXPECT_NEAR(static_cast<double>(first), 41708.333, 1.0);
    EXPECT_NEAR(static_cast<double>(last), 83416.667, 1.0);
    // The times in between are not cut to frames.
    const FrameTiming ms = FrameTiming::Constant(1000.0);
    // At 1000 frames a second a frame lasts 1 ms, and 10 * 3 / 2 is 15.
    EXPECT_EQ(RetimeMilliseconds(10, MakeRealFrameMap(0, 3, 0, 2), ms), 15);
    // 1001 ms is frame 25.025, and three times that is frame 75.075, or 3003 ms. Cutting to frame
    // 25 first would give 3000.
    EXPECT_EQ(RetimeMilliseconds(1001, MakeRealFrameMap(0, 30, 0, 10), FrameTiming()), 3003);
}

}  // namespace
