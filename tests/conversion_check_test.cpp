// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion that would break lines is found before anything is written; one past the range of
// frame numbers is refused rather than wrapped round.
#include "common/error.h"
#include "resync/conversion_check.h"
#include "resync/line_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cuemender;

// Lines are tried against a frame map before a conversion is let through. MakeFrameMap builds the
// map from two wanted frames and the two subtitle frames they belong to, FindBrokenLine gives the
// first line it would spoil, and DescribeBrokenLine turns that finding into a sentence.
// ConvertMicroDvdLines keeps a guard of its own and throws on a frame out of range.
TEST(ConversionCheck, FindsTheFirstLineEachMapWouldBreak)
{
    const std::vector<std::string> lines = {
        "{1}{1}23.976", "{100}{150}a", "{2000}{2070}b", "{-50}{-10}odd", "{5000}{5100}c", "", "{9000}{9050}d"};
    struct Case {
        const char* what;
        int32_t W1, W2, S1, S2;
        std::optional<BrokenLine::Kind> kind;
        int32_t line;  // 0-based
    };
    // With -100 and 1800 wanted for 100 and 2000 the shift is -200, so {100}{150} would start at
    // -100. In the reversed case the slope is -76/3000: the same line would start near 2247 and
    // end near 2246.
    const Case cases[] = {
        {"a plain shift", 150, 2050, 100, 2000, std::nullopt, 0},
        {"the frame-rate line and a line already negative are no breakage", 100, 2000, 100, 2000, std::nullopt, 0},
        {"moved before frame 0", -100, 1800, 100, 2000, BrokenLine::Kind::Negative, 1},
        {"points in reverse order", 2199, 2123, 2000, 5000, BrokenLine::Kind::Reversed, 1},
        {"past the 32-bit range", 2147483647, 2147483646, 100, 2000, BrokenLine::Kind::OutOfRange, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto broken = FindBrokenLine(lines, MakeFrameMap(c.W1, c.W2, c.S1, c.S2));
        // ASSERT rather than EXPECT: if a break turned up where none is expected, c.kind would be
        // empty and must not be read below.
        ASSERT_EQ(broken.has_value(), c.kind.has_value());
        if (broken) {
            EXPECT_EQ(broken->kind, *c.kind);
            EXPECT_EQ(broken->line, c.line);
        }
    }
}

TEST(ConversionCheck, TheSentenceNamesTheLineFromOneAndItsFrames)
{
    EXPECT_EQ(DescribeBrokenLine({BrokenLine::Kind::Reversed, 13, 2199, 2123}),
              "Line 14 would end before it starts ({2199}{2123}): the points are in reverse order (the later "
              "line is at the earlier frame).");
    EXPECT_EQ(DescribeBrokenLine({BrokenLine::Kind::Negative, 1, -98, -50})
                  .rfind("Line 2 would get negative frames ({-98}{-50})", 0),
              0u);
}

TEST(ConversionCheck, AFramePastTheRangeIsRefusedNotWrapped)
{
    // Everything below 2^31 maps near it: the old arithmetic wrapped these round to {-1}{-1}.
    const std::vector<std::string> lines = {"{100}{150}a", "{2000}{2070}b"};
    const FrameMap map = MakeFrameMap(2147483647, 2147483646, 100, 2000);
    try {
        ConvertMicroDvdLines(lines, map, 0);
        // Reached only if nothing was thrown.
        FAIL() << "converted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Line 1 would get a frame past the range of frame numbers", 0), 0u)
            << e.what();
    }
    // Frames that fit come out as MapFrame gives them.
    const FrameMap shift = MakeFrameMap(1100, 2100, 1000, 2000);
    EXPECT_EQ(ConvertMicroDvdLines(lines, shift, 0), (std::vector<std::string>{"{200}{250}a", "{2100}{2170}b"}));
}
