// SPDX-License-Identifier: GPL-3.0-or-later
// TMPlayer on the forms its files come in: every byte but the time fields stays.
#include "subtitle/tmplayer.h"

#include "timed_format_cases.h"

using namespace cuemender;
using test::Refusal;
using test::TimedForm;

namespace {

const TimedForm kForms[] = {
    // A cue ends at the next one's start, 5 s after its own at most.
    {"two_digit_hours",
     "00:00:01:Hello\r\n00:00:03:Two|rows\r\n",
     {"{25}{75}Hello", "{75}{200}Two|rows"},
     "00:00:02:Hello\r\n00:00:04:Two|rows\r\n"},
    {"one_digit_hours_equals",
     "0:00:01=Hi\n0:01:00=There\n",
     {"{25}{150}Hi", "{1500}{1625}There"},
     "0:00:02=Hi\n0:01:01=There\n"},
    {"tenths", "00:00:01.5:Half\n", {"{38}{163}Half"}, "00:00:02.5:Half\n"},
    {"bom_no_final_line_end",
     "\xEF\xBB\xBF"
     "00:00:10:End",
     {"{250}{375}End"},
     "\xEF\xBB\xBF"
     "00:00:11:End"},
    {"colons_in_text_blank_lines",
     "\n00:00:01:Time: 12:00:00:\n\n",
     {"{25}{150}Time: 12:00:00:"},
     "\n00:00:02:Time: 12:00:00:\n\n"},
};

const Refusal kRefusals[] = {
    {"00:00:01:a\n00:0x:02:b\n", 0, "Cue 2: '00:0x:02:b' is not a valid TMPlayer line"},
    {"00:00:01:a\n", -50, "Cue 1: the new time is negative"},
    {"99:59:59:a\n", 25, "Cue 1: the new time is past 99:59:59"},
};

}  // namespace

TEST(TmPlayer, EveryFormKeepsItsBytesButTheTimes)
{
    test::CheckForms(TmPlayerFormat(), kForms);
}

TEST(TmPlayer, BrokenLinesAndTimesOutOfRangeAreRefused)
{
    test::CheckRefusals(TmPlayerFormat(), kRefusals);
}

TEST(TmPlayer, TimesRoundToTheFieldsPrecision)
{
    // Half a second and a little later through a map 12 frames (0.48 s) later.
    EXPECT_EQ(test::Retimed(TmPlayerFormat(), "00:00:01:a\n00:00:01.0:b\n", 12), "00:00:01:a\n00:00:01.5:b\n");
    EXPECT_EQ(MicroDvdToTimed(TmPlayerFormat(), {{"{38}{50}a|b"}, true}, FrameTiming()), "00:00:02:a|b\r\n");
    EXPECT_EQ(TimedToTimed(TmPlayerFormat(), SubRipFormat(), SplitKeepingLineEnds("00:00:01:a\n00:00:03:b\n")),
              "1\r\n00:00:01,000 --> 00:00:03,000\r\na\r\n\r\n2\r\n00:00:03,000 --> 00:00:08,000\r\nb\r\n\r\n");
}
