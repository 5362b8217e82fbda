// SPDX-License-Identifier: GPL-3.0-or-later
// MicroDVD to SubRip and back through the frame timing.
#include "common/error.h"
#include "subtitle/format_conversion.h"

#include <gtest/gtest.h>

using namespace cuemender;

namespace {

// Turns subtitles between MicroDVD, which counts frames, and SubRip, which counts time, with a
// FrameTiming as the exchange rate. MicroDvdToSubRip yields one string. SubRipToMicroDvd wants
// lines, so SplitKeepingLineEnds sits between them on the way back. The tests check the round
// trip, the exact bytes written, the sentence ConversionRateNote gives about the rate used, and
// the messages of the errors thrown for input that cannot be converted.
TEST(FormatConversion, MicroDvdToSubRipAndBackKeepsFramesTextAndBreaks)
{
    // At a video's timing; without a video the file's frame-rate line gives the rate, as below.
    const FrameTiming timings[] = {FrameTiming::Constant(25), FrameTiming::Constant(24000.0 / 1001.0)};
    // Holds the awkward input: a byte-order mark in front of the frame-rate line, an empty line, a
    // cue that ends before it starts and a cue with no text.
    const SubtitleText microDvd{{"\xEF\xBB\xBF{1}{1}23.976", "{0}{48}{y:i}Hello|world", "", "{1000}{1100}x|y|z",
                                 "{1100}{1050}backwards", "{5}{6}"},
                                true};
    for (const FrameTiming& timing : timings) {
        const std::string subRip = MicroDvdToSubRip(microDvd, timing);
        const SubtitleText back = SubRipToMicroDvd(SplitKeepingLineEnds(subRip), timing);
        // The frame-rate line and the empty line are no cues, so they do not come back. The
        // byte-order mark does, now in front of the first cue.
        const SubtitleText expected{
            {"\xEF\xBB\xBF{0}{48}{y:i}Hello|world", "{1000}{1100}x|y|z", "{1100}{1050}backwards", "{5}{6}"}, true};
        EXPECT_EQ(back, expected);
    }
    // At 25 frames a second a frame lasts 40 ms: frame 48 is 1.920 s, 1100 is 44 s, 1050 is 42 s.
    // The timing passed in wins over the 23.976 in the file. Numbers count cues only, and the cue
    // without text keeps an empty text line.
    EXPECT_EQ(MicroDvdToSubRip(microDvd, FrameTiming::Constant(25)),
              "\xEF\xBB\xBF"
              "1\r\n00:00:00,000 --> 00:00:01,920\r\n{y:i}Hello\r\nworld\r\n\r\n"
              "2\r\n00:00:40,000 --> 00:00:44,000\r\nx\r\ny\r\nz\r\n\r\n"
              "3\r\n00:00:44,000 --> 00:00:42,000\r\nbackwards\r\n\r\n"
              "4\r\n00:00:00,200 --> 00:00:00,240\r\n\r\n\r\n");
}

TEST(FormatConversion, WithoutAVideoTheFramesRateLineGivesTheRateAndTheRateUsedIsTold)
{
    // Frame 86314 is an hour at 23.976 frames a second (57:32.56 at 25).
    const FrameTiming none;
    const FrameTiming video = FrameTiming::Constant(25);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        // A reference, so none and video have to be declared before the table and outlive it.
        const FrameTiming& timing;
        // The rate is taken as the decimal written: 86314 / 23.976 = 3600.0167 s, hence ,017. With
        // 24000/1001 it would be 3600.0131 s and end in ,013.
        std::string firstTime;
        std::string note;  // empty: none
    } const cases[] = {
        {"the file's rate",
         {"{1}{1}23.976", "{86314}{86338}An hour in"},
         none,
         "01:00:00,017",
         "No video is open: the frames were turned into times at 23.976 frames a second, the rate of the file's "
         "frame-rate line."},
        {"a comma and a byte-order mark",
         {"\xEF\xBB\xBF{1}{1}23,976", "{86314}{86338}An hour in"},
         none,
         "01:00:00,017",
         "No video is open: the frames were turned into times at 23.976 frames a second, the rate of the file's "
         "frame-rate line."},
        {"no frame-rate line",
         {"{86314}{86338}An hour in"},
         none,
         "00:57:32,560",
         "No video is open and the file has no frame-rate line: the frames were turned into times at 25 frames a "
         "second, an assumed rate."},
        {"a rate of 0 is none",
         {"{1}{1}0", "{86314}{86338}An hour in"},
         none,
         "00:57:32,560",
         "No video is open and the file has no frame-rate line: the frames were turned into times at 25 frames a "
         "second, an assumed rate."},
        {"the video's rate comes first", {"{1}{1}23.976", "{86314}{86338}An hour in"}, video, "00:57:32,560", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SubtitleText text{c.lines, true};
        const std::string subRip = MicroDvdToSubRip(text, c.timing);
        // The line break in front and the arrow behind pin the match to a cue's start time; an end
        // time would not fit.
        EXPECT_NE(subRip.find("\r\n" + c.firstTime + " --> "), std::string::npos) << subRip;
        const auto note = ConversionRateNote(text, SubtitleFormat::MicroDvd, SubtitleFormat::SubRip, c.timing);
        EXPECT_EQ(note.value_or(""), c.note);
        // The same format is no conversion: nothing to tell.
        EXPECT_FALSE(ConversionRateNote(text, SubtitleFormat::MicroDvd, SubtitleFormat::MicroDvd, c.timing));
    }
    // Times carry no rate of their own, so without a video this direction has just the assumed 25
    // to report.
    EXPECT_EQ(ConversionRateNote({{"{25}{50}x"}, true}, SubtitleFormat::SubRip, SubtitleFormat::MicroDvd, none),
              "No video is open: the times were turned into frames at 25 frames a second, an assumed rate.");
    EXPECT_FALSE(ConversionRateNote({{"{25}{50}x"}, true}, SubtitleFormat::SubRip, SubtitleFormat::MicroDvd, video));
}

TEST(FormatConversion, SubRipToMicroDvdIsALineACue)
{
    // Bare line feeds, a cue number that skips from 1 to 3 and a last line without an end are all
    // accepted.
    const std::string subRip =
        "1\n00:00:01,000 --> 00:00:02,000\n<b>one</b>\ntwo\n\n3\n00:01:00,000 --> 00:01:01,000\nthree";
    const SubtitleText text = SubRipToMicroDvd(SplitKeepingLineEnds(subRip), FrameTiming::Constant(25));
    // One second is 25 frames, so 1 s to 2 s becomes 25 to 50 and 60 s becomes 1500. Tags pass
    // through untouched and the break inside the cue becomes a bar.
    EXPECT_EQ(text, (SubtitleText{{"{25}{50}<b>one</b>|two", "{1500}{1525}three"}, true}));
    EXPECT_EQ(JoinSubtitleText(text), "{25}{50}<b>one</b>|two\r\n{1500}{1525}three\r\n");
}

TEST(FormatConversion, FramesOutsideSubRipTimesAndUnreadableLinesAreErrors)
{
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    } const cases[] = {
        {{"{0}{1}a", "{-5}{1}b"},
         "Cue 2: frame -5 lies outside the times SubRip can hold (00:00:00,000 to 99:59:59,999)"},
        {{"{0}{1}a", "{9000000}{9000001}b"},
         "Cue 2: frame 9000000 lies outside the times SubRip can hold (00:00:00,000 to 99:59:59,999)"},
        {{"{0}{1}a", "{x}{1}b"}, "'x' is not a valid integer value"},
        {{"no frames"}, "'no frames' is not a valid MicroDVD subtitle line"},
    };
    for (const Case& c : cases) {
        try {
            // The default timing runs at 25 frames a second, so frame 9000000 is 360000 s, exactly
            // 100 hours and one millisecond past the last time SubRip can hold.
            MicroDvdToSubRip(SubtitleText{c.lines, true}, FrameTiming());
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
