// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/error.h"
#include "subtitle/microdvd.h"

#include <gtest/gtest.h>

#include <optional>

using namespace cuemender;

// Checks the MicroDVD line helpers on tables of literal text and expected results. Number parsing
// and formatting come first, then cutting a line into parts, then joining the parts back.
// Splitting hands its frame fields on as raw text, so a field such as " 100" or "$1F" becomes a
// number only when ParseFrameNumber reads it. Failures are expected as Error, with the message
// checked where its wording or length matters.
TEST(ParseFrameNumber, AcceptsDecimalAndHexForms)
{
    // Hexadecimal digits fill a 32-bit pattern, so $FFFFFFFF reads as -1, while zeros in front do
    // not count towards the width: $0000000000FF is still 255.
    const std::pair<const char*, int32_t> cases[] = {
        {"100", 100},
        {" 100", 100},
        {"+100", 100},
        {"00100", 100},
        {" -5", -5},
        {"-0", 0},
        {"007", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", 2147483647},
        {"$0000000000FF", 255},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0", 0},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(ParseFrameNumber(text), value) << "«" << text << "»";
}

TEST(ParseFrameNumber, RejectsEverythingElseNamingTheWholeText)
{
    // The limits sit one step past the accepted ones: 2147483648 is one too many, and $100000000
    // needs a 33rd bit. Blanks are accepted only in front, so "100 " and "- 5" fail, as does a
    // tab.
    const char* cases[] = {"2147483648", "-2147483649", "$100000000", "",    "   ", "+",   "-",           "$",   "0x",
                           "100 ",       "- 5",         "-$10",       "1e3", "12a", "\t5", "WantedFrame", "+-1", "$G"};
    for (const char* text : cases) {
        try {
            ParseFrameNumber(text);
            ADD_FAILURE() << "accepted «" << text << "»";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(FormatFrameNumber, PlainDecimal)
{
    EXPECT_EQ(FormatFrameNumber(0), "0");
    EXPECT_EQ(FormatFrameNumber(-12), "-12");
    EXPECT_EQ(FormatFrameNumber(2147483647), "2147483647");
    EXPECT_EQ(FormatFrameNumber(INT32_MIN), "-2147483648");
}

struct LineCase {
    std::string line, subFrame, caption;
    std::optional<SubtitleLineParts> split;  // nullopt: the split fails
};

TEST(SubtitleLine, ExtractionsAndSplitFollowTheirOwnRules)
{
    // The three functions look for different braces, so they can disagree on one line. For
    // "}{100}{250}Hi" the sub frame ends at the leading brace and is empty, the caption starts
    // after the second closing brace, and the split starts at the first opening brace and finds
    // 100. The split also skips one character after the first field whatever it is, which is why
    // "{100} {250}Hi" gives the end "{250".
    const LineCase cases[] = {
        {"{100}{250}Hello", "100", "Hello", SubtitleLineParts{"100", "250", "Hello"}},
        {"{100}{250}{c}Hi", "100", "{c}Hi", SubtitleLineParts{"100", "250", "{c}Hi"}},
        {"{100}{250}a}b", "100", "a}b", SubtitleLineParts{"100", "250", "a}b"}},
        {"{100}{250}", "100", "", SubtitleLineParts{"100", "250", ""}},
        {"x{100}{250}Hi", "100", "Hi", SubtitleLineParts{"100", "250", "Hi"}},
        {"{ 100}{250}Hi", " 100", "Hi", SubtitleLineParts{" 100", "250", "Hi"}},
        {"{100}x250}Hi", "100", "Hi", SubtitleLineParts{"100", "250", "Hi"}},
        {"{100} {250}Hi", "100", "Hi", SubtitleLineParts{"100", "{250", "Hi"}},
        {"{}{250}Hi", "", "Hi", SubtitleLineParts{"", "250", "Hi"}},
        {"}{100}{250}Hi", "", "{250}Hi", SubtitleLineParts{"100", "250", "Hi"}},
        {"{100}Hi", "100", "Hi", std::nullopt},
        {"{100}", "100", "", std::nullopt},
        {"Hello", "", "Hello", std::nullopt},
        {"", "", "", std::nullopt},
        {std::string("{1}{2}\0\xff\xe9", 9), "1", std::string("\0\xff\xe9", 3),
         SubtitleLineParts{"1", "2", std::string("\0\xff\xe9", 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("«" + c.line + "»");
        EXPECT_EQ(SubFrameText(c.line), c.subFrame);
        EXPECT_EQ(CaptionText(c.line), c.caption);
        if (c.split) {
            SubtitleLineParts p = SplitSubtitleLine(c.line);
            EXPECT_EQ(p.start, c.split->start);
            EXPECT_EQ(p.end, c.split->end);
            EXPECT_EQ(p.rest, c.split->rest);
        } else {
            EXPECT_THROW(SplitSubtitleLine(c.line), Error);
        }
    }
}

TEST(SubtitleLine, JoinWritesPlainNumbersAndCopiesTheRest)
{
    EXPECT_EQ(JoinSubtitleLine(100, 250, "Hello"), "{100}{250}Hello");
    EXPECT_EQ(JoinSubtitleLine(-40, -30, "{y:i}x}"), "{-40}{-30}{y:i}x}");
    // Rewriting normalises the numbers: "+7" comes back as 7 and "$1F" as 31.
    for (const char* line : {"{ 100}{+7}Hi", "{$1F}{250}Hi"}) {
        auto p = SplitSubtitleLine(line);
        EXPECT_EQ(JoinSubtitleLine(ParseFrameNumber(p.start), ParseFrameNumber(p.end), p.rest),
                  line[1] == ' ' ? "{100}{7}Hi" : "{31}{250}Hi");
    }
}

TEST(SubtitleLine, SplitErrorCutsLongLinesInItsMessage)
{
    // With no brace in it the line cannot be split, and quoting it whole would make a message of
    // over 100000 bytes.
    std::string line(100000, 'a');
    try {
        SplitSubtitleLine(line);
        FAIL();
    } catch (const Error& e) {
        EXPECT_LT(std::string(e.what()).size(), 200u);
    }
}
