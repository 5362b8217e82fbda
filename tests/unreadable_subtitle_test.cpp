// SPDX-License-Identifier: GPL-3.0-or-later
// Telling files that are no subtitle from subtitle files with damaged lines.
#include "subtitle/unreadable_subtitle.h"

#include <gtest/gtest.h>

#include <string>

using cuemender::SplitSubtitleText;
using cuemender::UnreadableSubtitleWarning;

namespace {

// Checks which contents get a warning that they are no subtitle, and which single lines count as
// MicroDVD or SubRip timing. Whole files are split into lines and passed to the warning function,
// whose result is either empty or a message compared by its beginning; single lines go straight to
// the two line tests. This helper takes the literal as an array, so NULs inside it are kept and
// only the terminating one is dropped.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// Something like the first bytes of a video file: a header, NULs and noise.
std::string BinaryJunk()
{
    std::string junk = Bytes("RIFF\x24\x10\0\0AVI LIST\x12\0\0\0hdrlavih\x38\0\0\0");
    // The noise is the same on each run. As 7919 is odd, any 256 steps in a row give each byte
    // value once; the first two are 13 and 252.
    for (int i = 0; i < 2000; ++i)
        junk += static_cast<char>((i * 7919 + 13) % 256);
    return junk;
}

}  // namespace

TEST(UnreadableSubtitle, WarnsOnlyAboutFilesThatAreNoSubtitle)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* warningStart;  // nullptr: readable
    };
    const std::string microDvd = "{1}{1}23.976\r\n{10}{50}Hello there!|How are you?\r\n{60}{90}{y:i}Fine.\r\n";
    const std::string subRip =
        "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there!\r\n\r\n"
        "2\r\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20\r\nFine.\r\n";
    // In the UTF-16 row, "\0001" is a NUL followed by the digit 1, since an octal escape takes at
    // most three digits. The last row has a NUL too, but stays readable because good lines
    // surround it.
    const Case cases[] = {
        {"an empty file", "", "The file is empty"},
        {"only line ends and blanks", "\r\n\r\n  \t\n", "The file is empty"},
        {"binary junk", BinaryJunk(), "The file is not a text file"},
        {"NULs", std::string(300, '\0'), "The file is not a text file"},
        {"a subtitle in UTF-16", Bytes("\xff\xfe{\0001\0}\0{\0002\0}\0x\0\r\0\n\0"), "The file is written in UTF-16"},
        {"plain prose", "Dear diary,\ntoday I re-timed a film.\n", "No line of the file is a MicroDVD"},
        {"lines with broken frames", "{a}{b}text\n{}{}\n{12}text\n", "No line of the file is a MicroDVD"},
        {"a real MicroDVD file", microDvd, nullptr},
        {"a MicroDVD file without line ends at the end", "{0}{25}one", nullptr},
        {"hexadecimal and blank-led frames", "  {$1A}{$20}x\n{ 7}{9}y\n", nullptr},
        {"a SubRip file", subRip, nullptr},
        {"SubRip with periods and one-digit hours", "1\n0:00:01.000 --> 0:00:02.000\nHi\n", nullptr},
        {"a few bad lines among good ones",
         microDvd + "garbage line\n{x}{y}broken\n" + Bytes("\x01\x02\0junk\n") + microDvd, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> warning = UnreadableSubtitleWarning(SplitSubtitleText(c.bytes));
        if (c.warningStart == nullptr) {
            EXPECT_FALSE(warning.has_value()) << c.what << ": " << warning.value_or("");
        } else {
            // Fatal when there is no warning, because the next line dereferences it.
            ASSERT_TRUE(warning.has_value()) << c.what;
            // Searching backwards from position 0 can only match at the very start, so the rest of
            // the message is free to change.
            EXPECT_EQ(warning->rfind(c.warningStart, 0), 0u) << c.what << ": " << *warning;
        }
    }
}

TEST(UnreadableSubtitle, TellsSubtitleLinesFromLookalikes)
{
    struct Case {
        const char* line;
        bool microDvd, subRip;
    };
    // An empty second frame is accepted, an absent or unclosed one is not. For SubRip, the blanks
    // around the arrow are optional and one digit of fraction is enough, but the fraction itself
    // and two-digit minutes are required.
    const Case cases[] = {
        {"{10}{20}text", true, false},
        {"{10}{}text", true, false},
        {"{-5}{20}", true, false},
        {"{10}text", false, false},
        {"{10}{20", false, false},
        {"{ten}{20}text", false, false},
        {"text {10}{20}", false, false},
        {"00:00:01,000 --> 00:00:02,000", false, true},
        {"  10:02:03,4-->10:02:04,5", false, true},
        {"00:00:01,000 -> 00:00:02,000", false, false},
        {"00:00:01 --> 00:00:02", false, false},
        {"00:0:01,000 --> 00:00:02,000", false, false},
        {"00:00:01,000 -->", false, false},
    };
    for (const Case& c : cases) {
        // Both tests run on each line, so a line of one format is also shown not to pass for the
        // other.
        EXPECT_EQ(cuemender::IsMicroDvdLine(c.line), c.microDvd) << c.line;
        EXPECT_EQ(cuemender::IsSubRipTimingLine(c.line), c.subRip) << c.line;
    }
}
