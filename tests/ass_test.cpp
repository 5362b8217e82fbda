// SPDX-License-Identifier: GPL-3.0-or-later
// ASS and SSA on the forms their files come in: only the Start and End of Dialogue lines change.
#include "subtitle/ass.h"

#include "timed_format_cases.h"

using namespace cuemender;
using test::Refusal;
using test::TimedForm;

namespace {

// A table of whole files drives the ASS and SSA checks. An entry pairs a file's bytes with its
// cues as MicroDVD lines at 25 frames a second and with the same file one second later, so the
// first cue's end, 0:00:02.50, is 63 in the one (62.5 rounded up) and 0:00:03.50 in the other.
// Line ends, blanks beside a time, a byte-order mark and Comment lines must come back as they went
// in. The last test leaves the tables and converts from SubRip and MicroDVD, where a header has to
// be written from nothing.
const TimedForm kAssForms[] = {
    {"usual",
     "[Script Info]\r\n; a comment\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\nFormat: Name, Fontname\r\n"
     "Style: Default,Arial\r\n\r\n[Events]\r\n"
     "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
     "Comment: 0,0:00:00.00,0:00:05.00,Default,,0,0,0,,not a cue\r\n"
     "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,{\\i1}Hello{\\i0}, world\\Nsecond\r\n"
     "Dialogue: 1,0:00:03.00,0:00:04.00,Default,,0,0,0,,Commas, commas\r\n",
     {"{25}{63}{\\i1}Hello{\\i0}, world|second", "{75}{100}Commas, commas"},
     "[Script Info]\r\n; a comment\r\nScriptType: v4.00+\r\n\r\n[V4+ Styles]\r\nFormat: Name, Fontname\r\n"
     "Style: Default,Arial\r\n\r\n[Events]\r\n"
     "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
     "Comment: 0,0:00:00.00,0:00:05.00,Default,,0,0,0,,not a cue\r\n"
     "Dialogue: 0,0:00:02.00,0:00:03.50,Default,,0,0,0,,{\\i1}Hello{\\i0}, world\\Nsecond\r\n"
     "Dialogue: 1,0:00:04.00,0:00:05.00,Default,,0,0,0,,Commas, commas\r\n"},
    {"own_field_order_blanks_two_digit_hours",
     "\xEF\xBB\xBF[Script Info]\n[V4+ Styles]\n[Events]\nFormat: Start, End, Layer, Text\n"
     "Dialogue: 00:00:01.00, 00:00:02.00 ,0,x\n",
     {"{25}{50}x"},
     "\xEF\xBB\xBF[Script Info]\n[V4+ Styles]\n[Events]\nFormat: Start, End, Layer, Text\n"
     "Dialogue: 00:00:02.00, 00:00:03.00 ,0,x\n"},
};

// SSA opens its fields with Marked=0 where ASS has the layer. The last line has no line end, and
// none may be added when its times are rewritten; the 0000 margins must not shrink to 0 either.
const TimedForm kSsaForms[] = {
    {"v4",
     "[Script Info]\nScriptType: v4.00\n\n[V4 Styles]\nFormat: Name, Fontname\nStyle: Default,Arial\n\n[Events]\n"
     "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
     "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Hi\\nthere",
     {"{25}{50}Hi|there"},
     "[Script Info]\nScriptType: v4.00\n\n[V4 Styles]\nFormat: Name, Fontname\nStyle: Default,Arial\n\n[Events]\n"
     "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
     "Dialogue: Marked=0,0:00:02.00,0:00:03.00,Default,,0000,0000,0000,,Hi\\nthere"},
};

// Taken as a shift in frames at 25 a second, 25 moves 9:59:59.00 to ten hours, one digit too many,
// and -50 moves 0:00:01.00 to a second before zero. The first entry asks for no shift at all, so
// the unreadable end time alone is enough for the refusal.
const Refusal kRefusals[] = {
    {"[Script Info]\n[Events]\nDialogue: 0,0:00:01.00,0:0x:02.00,Default,,0,0,0,,x\n", 0,
     "Cue 1: 'Dialogue: 0,0:00:01.00,0:0x:02.00,Default,,0,0,0,,x' is not a valid ASS Dialogue line"},
    {"[Script Info]\n[Events]\nDialogue: 0,9:59:59.00,9:59:59.50,Default,,0,0,0,,x\n", 25,
     "Cue 1: the new time is past 9:59:59.99"},
    {"[Script Info]\n[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x\n", -50,
     "Cue 1: the new time is negative"},
};

}  // namespace

TEST(Ass, EveryFormKeepsItsBytesButTheTimes)
{
    test::CheckForms(AssFormat(), kAssForms);
    test::CheckForms(SsaFormat(), kSsaForms);
}

TEST(Ass, BrokenDialogueLinesAndTimesOutOfRangeAreRefused)
{
    test::CheckRefusals(AssFormat(), kRefusals);
}

TEST(Ass, ConversionsRoundToHundredths)
{
    // Half a hundredth goes up and less goes down: 1,005 becomes 1.01 and 2,004 becomes 2.00. The
    // cue's two rows are joined by \N, and the bare line feeds of the input become CRLF.
    EXPECT_EQ(
        TimedToTimed(SubRipFormat(), AssFormat(), SplitKeepingLineEnds("1\n00:00:01,005 --> 00:00:02,004\na\nb\n")),
        "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n[V4+ Styles]\r\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
        "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
        "MarginL, MarginR, MarginV, Encoding\r\nStyle: Default,Arial,16,&Hffffff,&Hffffff,&H0,&H0,0,0,0,0,100,"
        "100,0,0,1,1,0,2,10,10,10,0\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, "
        "MarginR, MarginV, Effect, Text\r\nDialogue: 0,0:00:01.01,0:00:02.00,Default,,0,0,0,,a\\Nb\r\n");
    // Frames 25 and 50 come out at 1 and 2 seconds, so the default FrameTiming counts 25 frames a
    // second. By the same rate frame 900000 below is 36000 seconds, ten hours.
    const std::string ssa = MicroDvdToTimed(SsaFormat(), {{"{25}{50}x"}, true}, FrameTiming());
    EXPECT_EQ(DetectSubtitleFormat(ssa), SubtitleFormat::Ssa);
    EXPECT_NE(ssa.find("\r\nDialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x\r\n"), std::string::npos);
    // Ten hours do not fit the one digit ASS writes them in.
    EXPECT_THROW(MicroDvdToTimed(AssFormat(), {{"{900000}{900010}x"}, true}, FrameTiming()), Error);
}
