// SPDX-License-Identifier: GPL-3.0-or-later
// MPL2 on the forms its files come in: every byte but the time fields stays.
#include "subtitle/mpl2.h"

#include "timed_format_cases.h"

using namespace cuemender;
using test::Refusal;
using test::TimedForm;

namespace {

// Holds MPL2 samples and the results expected of them, which the tests below hand to the shared
// checks together with Mpl2Format. Each form gives the file's bytes, its lines as MicroDVD frames,
// and the bytes after a move one second later. Times are tenths of a second, so at 25 frames a
// second [25] is frame 62.5, shown as 63, and a second adds 10. An empty end is shown as at most
// five seconds but stays empty when written.
const TimedForm kForms[] = {
    {"crlf",
     "[10][25]Hello\r\n[30][45]Two|rows\r\n",
     {"{25}{63}Hello", "{75}{113}Two|rows"},
     "[20][35]Hello\r\n[40][55]Two|rows\r\n"},
    {"empty_end_kept",
     "[10][]No end\n[100][120]Next\n",
     {"{25}{150}No end", "{250}{300}Next"},
     "[20][]No end\n[110][130]Next\n"},
    {"bom_italic_no_final_line_end",
     "\xEF\xBB\xBF[0][15]/Italic|plain",
     {"{0}{38}/Italic|plain"},
     "\xEF\xBB\xBF[10][25]/Italic|plain"},
    {"blank_lines_and_blanks",
     "\n  [5][9] spaced\n\n[12][20]x\n",
     {"{13}{23} spaced", "{30}{50}x"},
     "\n  [15][19] spaced\n\n[22][30]x\n"},
    {"zeros_in_front", "[0007][0099]x\n", {"{18}{248}x"}, "[0017][0109]x\n"},
    {"later_than_next", "[50][]a\n[20][30]b\n", {"{125}{250}a", "{50}{75}b"}, "[60][]a\n[30][40]b\n"},
};

// The number is a shift in frames: -50 is two seconds back, which would put the start at 10 - 20 =
// -10 tenths.
const Refusal kRefusals[] = {
    {"[10][20]a\n[1x][20]b\n", 0, "Cue 2: '[1x][20]b' is not a valid MPL2 line"},
    {"[10][20]a\n[30][4", 0, "Cue 2"},
    {"[10][20]a\n", -50, "Cue 1: the new time is negative"},
};

}  // namespace

TEST(Mpl2, EveryFormKeepsItsBytesButTheTimes)
{
    test::CheckForms(Mpl2Format(), kForms);
}

TEST(Mpl2, BrokenLinesAndTimesOutOfRangeAreRefused)
{
    test::CheckRefusals(Mpl2Format(), kRefusals);
}

TEST(Mpl2, ConversionsRoundToTenths)
{
    // 1.04 s (frame 26) becomes 10 tenths; an empty end ends at the next start, 5 s at most.
    EXPECT_EQ(MicroDvdToTimed(Mpl2Format(), {{"{26}{51}a|b"}, true}, FrameTiming()), "[10][20]a|b\r\n");
    // The next cue starts at 8 s, so the five-second limit decides and the end is 1 + 5 = 6 s.
    EXPECT_EQ(TimedToTimed(Mpl2Format(), SubRipFormat(), SplitKeepingLineEnds("[10][]a|b\n[80][90]c\n")),
              "1\r\n00:00:01,000 --> 00:00:06,000\r\na\r\nb\r\n\r\n2\r\n00:00:08,000 --> 00:00:09,000\r\nc\r\n\r\n");
    // 1049 ms is 10.49 tenths and goes down to 10; 2050 ms is 20.5 and goes up to 21.
    EXPECT_EQ(TimedToTimed(SubRipFormat(), Mpl2Format(), SplitKeepingLineEnds("1\n00:00:01,049 --> 00:00:02,050\nx\n")),
              "[10][21]x\r\n");
}
