// SPDX-License-Identifier: GPL-3.0-or-later
// The frame-rate line at the top of a MicroDVD file.
#include "subtitle/frame_rate_line.h"

#include <gtest/gtest.h>

#include <string>

namespace cuemender {
namespace {

// Recognises the line by which a MicroDVD file states its frame rate, and rewrites it when the
// file is fitted to a video. IsFrameRateLine takes the line's index as well as its text, since
// only index 0 can hold it. ConvertedFrameRateLine takes the line and the video's rate.
TEST(FrameRateLine, OnlyAFirstLineOfOnesAndADecimalNumberCounts)
{
    struct Case {
        int32_t index;
        std::string line;
        bool counts;
    };
    // Blanks around the number and a decimal comma are allowed. A sign, a second separator, a unit
    // or a style tag makes the line an ordinary cue.
    const Case cases[] = {
        {0, "{1}{1}25", true},
        {0, "{1}{1}23.976", true},
        {0, "{1}{1} 29,97 ", true},
        {0, "{1}{1}\t25.000", true},
        {0, "\xEF\xBB\xBF{1}{1}25", true},  // behind a UTF-8 byte-order mark
        {0, "{1}{1}Hello", false},
        {0, "{1}{2}25", false},
        {1, "{1}{1}25", false},
        {0, "{0}{1}25", false},
        {0, "{1}{1}", false},
        {0, "{1}{1} ", false},
        {0, "{1}{1}.", false},
        {0, "{1}{1}2.3.4", false},
        {0, "{1}{1}2,3.4", false},
        {0, "{1}{1}-25", false},
        {0, "{1}{1}25 fps", false},
        {0, "{1}{1}{y:i}25", false},
        {0, "{x}{1}25", false},
        {0, "{1}", false},
        {0, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFrameRateLine(c.index, c.line), c.counts) << c.index << " '" << c.line << "'";
}

TEST(FrameRateLine, AConversionWritesTheVideosRateOrKeepsTheLine)
{
    struct Case {
        std::string line;
        double rate;
        std::string converted;
    };
    // A new rate is written with three decimals and a point, so 24000/1001 becomes 23.976 and 25
    // becomes 25.000; blanks and a comma in the old number go. Rate 0 returns the line unchanged,
    // blanks included.
    const Case cases[] = {
        {"{1}{1}25", 24000.0 / 1001, "{1}{1}23.976"},
        {"{1}{1} 29,97 ", 25, "{1}{1}25.000"},
        {"{1}{1}23.976", 30000.0 / 1001, "{1}{1}29.970"},
        {"{1}{1}25", 60000.0 / 1001, "{1}{1}59.940"},
        {"\xEF\xBB\xBF{1}{1}25", 50, "\xEF\xBB\xBF{1}{1}50.000"},  // the byte-order mark stays
        {"{1}{1} 29,97 ", 0, "{1}{1} 29,97 "},                     // no video, or no constant rate: as it was
        {"\xEF\xBB\xBF{1}{1}25", 0, "\xEF\xBB\xBF{1}{1}25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertedFrameRateLine(c.line, c.rate), c.converted) << c.line << " at " << c.rate;
}

}  // namespace
}  // namespace cuemender
