// SPDX-License-Identifier: GPL-3.0-or-later
// WebVTT on the forms its files come in: every byte but the time fields stays.
#include "subtitle/webvtt.h"

#include "timed_format_cases.h"

using namespace cuemender;
using test::Refusal;
using test::TimedForm;

namespace {

// Each form holds its name, the file, its cues as MicroDVD lines at 25 frames a second, and the
// file moved one second later. 2.5 s is frame 62.5, shown as 63, yet the moved time is 3.500: it
// comes from the file's own milliseconds, not from the rounded frame. A time without hours gains
// them only when it needs them, as 59:59.500 does.
const TimedForm kForms[] = {
    {"header_style_note_ids_settings",
     "WEBVTT - A title\nKind: captions\n\nSTYLE\n::cue { color: yellow }\n\nNOTE a comment\n\nintro\n"
     "00:01.000 --> 00:02.500 align:start position:10%\n<i>Hello</i>\n\n00:00:03.000 --> 00:00:04.000\nTwo\nrows\n",
     {"{25}{63}<i>Hello</i>", "{75}{100}Two|rows"},
     "WEBVTT - A title\nKind: captions\n\nSTYLE\n::cue { color: yellow }\n\nNOTE a comment\n\nintro\n"
     "00:02.000 --> 00:03.500 align:start position:10%\n<i>Hello</i>\n\n00:00:04.000 --> 00:00:05.000\nTwo\nrows\n"},
    {"crlf_bom_hours",
     "\xEF\xBB\xBFWEBVTT\r\n\r\n1\r\n01:00:00.000 --> 01:00:01.000\r\nx\r\n",
     {"{90000}{90025}x"},
     "\xEF\xBB\xBFWEBVTT\r\n\r\n1\r\n01:00:01.000 --> 01:00:02.000\r\nx\r\n"},
    {"minutes_reach_an_hour",
     "WEBVTT\n\n59:59.500 --> 59:59.900\nlate\n",
     {"{89988}{89998}late"},
     "WEBVTT\n\n01:00:00.500 --> 01:00:00.900\nlate\n"},
    {"region_no_final_line_end",
     "WEBVTT\n\nREGION\nid:fred width:40%\n\n00:00.000 --> 00:01.000 region:fred\nx",
     {"{0}{25}x"},
     "WEBVTT\n\nREGION\nid:fred width:40%\n\n00:01.000 --> 00:02.000 region:fred\nx"},
};

// The number is the move in frames, 25 to the second: -50 takes 1 s to -1 s, and 25 takes the last
// case past 99 hours. A cue is named by its own identifier, or by its number if it has none.
const Refusal kRefusals[] = {
    {"WEBVTT\n\n00:01.000 --> 00:0x.000\nx\n", 0, "Cue 1: '00:01.000 --> 00:0x.000' is not a valid WebVTT time line"},
    {"WEBVTT\n\nintro\n00:01.000 --> 00:02.000\nx\n", -50, "Cue intro: the new time is negative"},
    {"WEBVTT\n\n99:59:59.500 --> 99:59:59.900\nx\n", 25, "the new time is past 99:59:59.999"},
};

}  // namespace

TEST(WebVtt, EveryFormKeepsItsBytesButTheTimes)
{
    test::CheckForms(WebVttFormat(), kForms);
}

TEST(WebVtt, BrokenTimeLinesAndTimesOutOfRangeAreRefused)
{
    test::CheckRefusals(WebVttFormat(), kRefusals);
}

TEST(WebVtt, ConversionsWriteAHeaderAndHours)
{
    EXPECT_EQ(MicroDvdToTimed(WebVttFormat(), {{"{25}{50}a|b"}, true}, FrameTiming()),
              "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\na\nb\n\n");
    // The header, the note and the cue setting have no place in SubRip and are dropped, and the LF
    // line ends become CRLF.
    EXPECT_EQ(TimedToTimed(WebVttFormat(), SubRipFormat(),
                           SplitKeepingLineEnds("WEBVTT\n\nNOTE x\n\n00:01.000 --> 00:02.000 line:0\nx\n")),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
}
